// Time as the program sees it: a monotonic millisecond count and a wait that sleeps until
// something is ready or a deadline passes. Injected, so tests of time limits run on a fake clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>

class CancelRequest;

constexpr uint64_t kNoDeadline = std::numeric_limits<uint64_t>::max();

// What a waiter sleeps on. Whoever makes a waited-for condition true (a MIDI backend thread
// completing a buffer, say) calls Notify() after making it true, from any thread.
class WakeSignal {
 public:
  void Notify() {
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_cv.notify_all();
  }
  std::mutex& Mutex() { return m_mutex; }
  std::condition_variable& Cv() { return m_cv; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() = 0;
  // Sleeps until ready() is true or NowMs() has reached deadlineMs, whichever comes first, and
  // returns ready() as tested after the wait (so a condition that comes true exactly at the
  // deadline counts). ready() is tested with the signal's mutex held and must only read state.
  // Returns at once, without reading the clock, when ready() is already true. Once `cancel` is
  // requested (cancel_request.h) the wait ends at once instead, returning ready(); a null
  // `cancel` is never requested.
  virtual bool WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                         uint64_t deadlineMs, CancelRequest* cancel) = 0;
  bool WaitUntil(WakeSignal& signal, const std::function<bool()>& ready, uint64_t deadlineMs) {
    return WaitUntil(signal, ready, deadlineMs, nullptr);
  }
  // A plain pause: sleeps until deadlineMs, or until `cancel` is requested.
  void SleepUntil(uint64_t deadlineMs, CancelRequest* cancel = nullptr);
};

// std::chrono::steady_clock. Never the C library's clock(), which counts processor time here.
class SteadyClock : public Clock {
 public:
  using Clock::WaitUntil;
  uint64_t NowMs() override;
  bool WaitUntil(WakeSignal& signal, const std::function<bool()>& ready, uint64_t deadlineMs,
                 CancelRequest* cancel) override;
  // While a wait sleeps, `hook` runs on the waiting thread every `intervalMs` (the GUI lets its
  // windows repaint from here). Pass an empty hook to remove it.
  void SetIdleHook(std::function<void()> hook, unsigned intervalMs);

 private:
  std::function<void()> m_idleHook;
  unsigned m_idleIntervalMs = 0;
};

// The program's steady clock, which the front ends hand to their transfers (the GUI sets its idle
// hook while a transfer runs).
SteadyClock& DefaultSteadyClock();
