#include "platform/clock/clock.h"

#include <algorithm>
#include <chrono>

#include "platform/clock/cancel_request.h"

namespace {
Clock* g_installedClock = nullptr;
}

void Clock::SleepUntil(uint64_t deadlineMs) {
  WakeSignal nothing;
  WaitUntil(
      nothing, [] { return false; }, deadlineMs);
}

uint64_t SteadyClock::NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool SteadyClock::WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                            uint64_t deadlineMs) {
  const CancellableWait cancellable(signal);
  std::unique_lock<std::mutex> lock(signal.Mutex());
  if (ready())
    return true;
  // A cancelled transfer waits for nothing more: the wait ends as if its deadline had come.
  while (!CancelRequested()) {
    const uint64_t now = NowMs();
    if (now >= deadlineMs)
      break;
    uint64_t wakeAt = deadlineMs;
    if (m_idleHook && m_idleIntervalMs)
      wakeAt = std::min(wakeAt, now + m_idleIntervalMs);
    if (wakeAt == kNoDeadline) {
      signal.Cv().wait(lock);
    } else {
      signal.Cv().wait_for(lock, std::chrono::milliseconds(wakeAt - now));
    }
    if (ready())
      return true;
    if (m_idleHook && m_idleIntervalMs && !CancelRequested()) {
      lock.unlock();
      m_idleHook();
      lock.lock();
      if (ready())
        return true;
    }
  }
  return ready();
}

void SteadyClock::SetIdleHook(std::function<void()> hook, unsigned intervalMs) {
  m_idleHook = std::move(hook);
  m_idleIntervalMs = intervalMs;
}

void InstallClock(Clock* clock) {
  g_installedClock = clock;
}

Clock* InstalledClock() {
  return g_installedClock;
}

SteadyClock& DefaultSteadyClock() {
  static SteadyClock clock;
  return clock;
}

Clock& CurrentClock() {
  return g_installedClock ? *g_installedClock : DefaultSteadyClock();
}
