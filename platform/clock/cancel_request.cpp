#include "platform/clock/cancel_request.h"

#include <atomic>
#include <mutex>

#include "platform/clock/clock.h"

namespace {

std::atomic<bool> g_cancelRequested{false};
// Guards g_sleeping: a wait does not end (and its signal does not go) while a request notifies it.
std::mutex g_sleepingMutex;
WakeSignal* g_sleeping = nullptr;

}  // namespace

void RequestCancel() {
  g_cancelRequested.store(true, std::memory_order_release);
  std::lock_guard<std::mutex> lock(g_sleepingMutex);
  if (g_sleeping)
    g_sleeping->Notify();
}

bool CancelRequested() {
  return g_cancelRequested.load(std::memory_order_acquire);
}

void ClearCancel() {
  g_cancelRequested.store(false, std::memory_order_release);
}

CancellableWait::CancellableWait(WakeSignal& signal) {
  std::lock_guard<std::mutex> lock(g_sleepingMutex);
  m_previous = g_sleeping;
  g_sleeping = &signal;
}

CancellableWait::~CancellableWait() {
  std::lock_guard<std::mutex> lock(g_sleepingMutex);
  g_sleeping = m_previous;
}
