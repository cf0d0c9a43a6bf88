#include "platform/clock/clock.h"

#include <algorithm>
#include <chrono>

#include "platform/clock/cancel_request.h"

void Clock::SleepUntil(uint64_t deadlineMs, CancelRequest* cancel) {
  WakeSignal nothing;
  WaitUntil(
      nothing, [] { return false; }, deadlineMs, cancel);
}

uint64_t SteadyClock::NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool SteadyClock::WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                            uint64_t deadlineMs, CancelRequest* cancel) {
  const CancellableWait cancellable(cancel, signal);
  const auto cancelled = [cancel] { return cancel && cancel->Requested(); };
  std::unique_lock<std::mutex> lock(signal.Mutex());
  if (ready())
    return true;
  // A cancelled transfer waits for nothing more: the wait ends as if its deadline had come.
  while (!cancelled()) {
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
    if (m_idleHook && m_idleIntervalMs && !cancelled()) {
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

SteadyClock& DefaultSteadyClock() {
  static SteadyClock clock;
  return clock;
}
