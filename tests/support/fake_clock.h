// A clock for tests: time moves only when the test moves it, so time limits are tested in
// microseconds instead of in real seconds.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock/clock.h"

// For tests on one thread: time stands still unless advanced, and a wait whose condition is not
// ready jumps straight to its deadline (nothing else could make it ready meanwhile).
class FakeClock : public Clock {
 public:
  uint64_t NowMs() override {
    ++m_reads;
    return m_nowMs;
  }
  using Clock::WaitUntil;
  bool WaitUntil(WakeSignal& signal, const std::function<bool()>& ready, uint64_t deadlineMs,
                 CancelRequest* cancel) override;
  void Advance(uint64_t ms) { m_nowMs += ms; }
  void Set(uint64_t ms) { m_nowMs = ms; }
  uint64_t Now() const { return m_nowMs; }  // does not count as a read
  int Reads() const { return m_reads; }     // how often NowMs() was called
  int Waits() const { return m_waits; }     // how often a wait had to sleep
  // Called whenever a wait is about to jump to its deadline; a test may make the condition true
  // from here, as a backend would have meanwhile.
  std::function<void(uint64_t deadlineMs)> onSleep;

 private:
  uint64_t m_nowMs = 1000000;
  int m_reads = 0;
  int m_waits = 0;
};
