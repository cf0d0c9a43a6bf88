#include "tests/support/fake_clock.h"

#include <algorithm>
#include <mutex>

#include "platform/clock/cancel_request.h"

bool FakeClock::WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                          uint64_t deadlineMs) {
  std::unique_lock<std::mutex> lock(signal.Mutex());
  if (ready())
    return true;
  if (CancelRequested())
    return false;
  ++m_waits;
  if (onSleep) {
    lock.unlock();
    onSleep(deadlineMs);
    lock.lock();
    if (ready())
      return true;
    if (CancelRequested())
      return false;
  }
  if (deadlineMs != kNoDeadline)
    m_nowMs = std::max(m_nowMs, deadlineMs);
  return ready();
}
