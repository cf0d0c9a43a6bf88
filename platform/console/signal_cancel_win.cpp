// The console calls the handler on a thread of its own, so it may ask for the cancel itself.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/clock/cancel_request.h"
#include "platform/console/signal_cancel.h"

struct SignalCancel::Watch {
  explicit Watch(CancelRequest& c) : cancel(c) {}

  CancelRequest& cancel;
  std::atomic<int> signal{0};
  HANDLE cancelled = nullptr;  // a manual-reset event: stays set
  bool installed = false;
};

namespace {

std::atomic<SignalCancel::Watch*> g_watch{nullptr};

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;  // closing the window or logging off ends the program as it always does
  SignalCancel::Watch* watch = g_watch.load();
  if (!watch)
    return FALSE;
  int none = 0;
  // The first signal decides; a second one while the transfer cleans up changes nothing.
  if (watch->signal.compare_exchange_strong(none, SIGINT)) {
    watch->cancel.Request();
    SetEvent(watch->cancelled);
  }
  return TRUE;
}

}  // namespace

SignalCancel::SignalCancel(CancelRequest& cancel) : m_watch(std::make_unique<Watch>(cancel)) {
  m_watch->cancelled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_watch->cancelled)
    return;
  g_watch.store(m_watch.get());
  m_watch->installed = SetConsoleCtrlHandler(OnConsoleControl, TRUE) != 0;
}

SignalCancel::~SignalCancel() {
  if (m_watch->installed)
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  g_watch.store(nullptr);
  if (m_watch->cancelled)
    CloseHandle(m_watch->cancelled);
}

int SignalCancel::Signal() const {
  return m_watch->signal.load();
}

int SignalCancel::CancelledFd() const {
  // A handle's value fits in 32 bits on 64-bit Windows, so that 32-bit programs can share them.
  return m_watch->cancelled ? static_cast<int>(reinterpret_cast<intptr_t>(m_watch->cancelled)) : -1;
}
