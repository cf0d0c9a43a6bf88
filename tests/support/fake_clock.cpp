#include "tests/support/fake_clock.h"

#include <algorithm>
#include <mutex>

#include "platform/clock/cancel_request.h"

bool FakeClock::WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                          uint64_t deadlineMs, CancelRequest* cancel) {
  const auto cancelled = [cancel] { return cancel && cancel->Requested(); };
  std::unique_lock<std::mutex> lock(signal.Mutex());
  if (ready())
    return true;
  if (cancelled())
    return false;
  ++m_waits;
  if (onSleep) {
    lock.unlock();
    onSleep(deadlineMs);
    lock.lock();
    if (ready())
      return true;
    if (cancelled())
      return false;
  }
  if (deadlineMs != kNoDeadline)
    m_nowMs = std::max(m_nowMs, deadlineMs);
  return ready();
}
