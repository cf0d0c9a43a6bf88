// Time as the program sees it: a monotonic millisecond count and a wait that sleeps until
// something is ready or a deadline passes. Injected, so tests of time limits run on a fake clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>

#include "platform/install_guard.h"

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
  // Returns at once, without reading the clock, when ready() is already true. Once a cancel is
  // requested (cancel_request.h) the wait ends at once instead, returning ready().
  virtual bool WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                         uint64_t deadlineMs) = 0;
  // A plain pause: sleeps until deadlineMs.
  void SleepUntil(uint64_t deadlineMs);
};

// std::chrono::steady_clock. Never the C library's clock(), which counts processor time here.
class SteadyClock : public Clock {
 public:
  uint64_t NowMs() override;
  bool WaitUntil(WakeSignal& signal, const std::function<bool()>& ready,
                 uint64_t deadlineMs) override;
  // While a wait sleeps, `hook` runs on the waiting thread every `intervalMs` (the GUI lets its
  // windows repaint from here). Pass an empty hook to remove it.
  void SetIdleHook(std::function<void()> hook, unsigned intervalMs);

 private:
  std::function<void()> m_idleHook;
  unsigned m_idleIntervalMs = 0;
};

// The installed clock is not owned; a process-wide SteadyClock serves when none is installed.
void InstallClock(Clock* clock);
Clock* InstalledClock();
Clock& CurrentClock();
SteadyClock& DefaultSteadyClock();

struct ClockSlot {
  using Value = Clock*;
  static Value Installed() { return InstalledClock(); }
  static void Install(Value clock) { InstallClock(clock); }
};
// Installs a clock for the life of the object and puts back the one before.
using ScopedClock = InstallGuard<ClockSlot>;
