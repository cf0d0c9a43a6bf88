// The user's request to stop the running transfer: the Cancel button, Esc, or a signal on the
// command line. It may be made from any thread; every wait of the clock in progress wakes at
// once and ends, and every later wait returns at once, until the request is cleared.
#pragma once

class WakeSignal;

// Sets the request and wakes the wait that is sleeping, if any. Never blocks for long: it takes
// only the lock of the wait in progress. Not for a signal handler (see
// platform/console/signal_cancel.h).
void RequestCancel();
bool CancelRequested();
// A new transfer starts without a request.
void ClearCancel();

// Held by a wait of the clock while it sleeps on `signal`, so that RequestCancel can wake it.
// Only one wait sleeps at a time (the program's one transfer thread); a nested one (from an idle
// hook) takes over and gives the outer one back when it ends.
class CancellableWait {
 public:
  explicit CancellableWait(WakeSignal& signal);
  ~CancellableWait();
  CancellableWait(const CancellableWait&) = delete;
  CancellableWait& operator=(const CancellableWait&) = delete;

 private:
  WakeSignal* m_previous;
};
