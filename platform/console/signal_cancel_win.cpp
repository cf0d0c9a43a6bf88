// The console calls the handler on a thread of its own, so it may ask for the cancel itself, and
// wait there for the program to come back by itself before it ends the process.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/clock/cancel_request.h"
#include "platform/console/signal_cancel.h"
#include "platform/files/files_in_progress.h"

struct SignalCancel::Watch {
  explicit Watch(CancelRequest& c) : cancel(c) {}

  CancelRequest& cancel;
  std::atomic<int> signal{0};
  HANDLE cancelled = nullptr;  // a manual-reset event: stays set
  bool installed = false;
};

namespace {

// How long a cancelled program has to release what it holds and end by itself.
constexpr DWORD kGraceMs = 5000;

std::atomic<SignalCancel::Watch*> g_watch{nullptr};
// Set when the watch ends (the program came back by itself); never closed, since a handler may
// still wait on it then.
HANDLE g_watchEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);

[[noreturn]] void EndNow() {
  SettleFilesInProgress();
  ExitProcess(static_cast<UINT>(SignalCancel::ExitStatusFor(SIGINT)));
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;  // closing the window or logging off ends the program as it always does
  SignalCancel::Watch* watch = g_watch.load();
  if (!watch)
    return FALSE;
  int none = 0;
  // A second one: the user will not wait for the cleanup.
  if (!watch->signal.compare_exchange_strong(none, SIGINT))
    EndNow();
  watch->cancel.Request();
  SetEvent(watch->cancelled);
  // A wait that never looks at the cancel ends here, once the grace is over.
  if (g_watchEnded && WaitForSingleObject(g_watchEnded, kGraceMs) == WAIT_TIMEOUT)
    EndNow();
  return TRUE;
}

}  // namespace

SignalCancel::SignalCancel(CancelRequest& cancel) : m_watch(std::make_unique<Watch>(cancel)) {
  m_watch->cancelled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_watch->cancelled)
    return;
  if (g_watchEnded)
    ResetEvent(g_watchEnded);
  g_watch.store(m_watch.get());
  m_watch->installed = SetConsoleCtrlHandler(OnConsoleControl, TRUE) != 0;
}

SignalCancel::~SignalCancel() {
  // A handler still waiting is let go first: the handler's removal waits for it to return.
  g_watch.store(nullptr);
  if (g_watchEnded)
    SetEvent(g_watchEnded);
  if (m_watch->installed)
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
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
