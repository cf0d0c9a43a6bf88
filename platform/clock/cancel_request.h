// The user's request to stop the running transfer: the Cancel button, Esc, or a signal on the
// command line. The front end owns one and hands it to the transfer in its context. It may be
// made from any thread; every wait of the clock given it wakes at once and ends, and every later
// wait returns at once, until the request is cleared.
#pragma once

#include <atomic>
#include <mutex>

class WakeSignal;

class CancelRequest {
 public:
  CancelRequest() = default;
  CancelRequest(const CancelRequest&) = delete;
  CancelRequest& operator=(const CancelRequest&) = delete;

  // Sets the request and wakes the wait that is sleeping, if any. Never blocks for long: it takes
  // only the lock of the wait in progress. Not for a signal handler (see
  // platform/console/signal_cancel.h).
  void Request();
  bool Requested() const { return m_requested.load(std::memory_order_acquire); }
  // A new transfer starts without a request.
  void Clear() { m_requested.store(false, std::memory_order_release); }

 private:
  friend class CancellableWait;
  std::atomic<bool> m_requested{false};
  // Guards m_sleeping: a wait does not end (and its signal does not go) while a request notifies
  // it.
  std::mutex m_sleepingMutex;
  WakeSignal* m_sleeping = nullptr;
};

// Held by a wait of the clock while it sleeps on `signal`, so that Request can wake it. Only one
// wait sleeps at a time on one request (the program's one transfer thread); a nested one (from an
// idle hook) takes over and gives the outer one back when it ends. A null request: nothing.
class CancellableWait {
 public:
  CancellableWait(CancelRequest* cancel, WakeSignal& signal);
  ~CancellableWait();
  CancellableWait(const CancellableWait&) = delete;
  CancellableWait& operator=(const CancellableWait&) = delete;

 private:
  CancelRequest* m_cancel;
  WakeSignal* m_previous = nullptr;
};
