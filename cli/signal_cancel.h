// Ctrl+C (SIGINT) and kill (SIGTERM) during a get or send: the transfer is cancelled and cleaned
// up (devices released, what arrived kept beside the file), and the program ends with 128 plus the
// signal's number (130, 143), as the shell does. The handler only writes the signal's number to a
// pipe; a watcher thread takes it from there and asks for the cancel. A second signal while the
// transfer cleans up changes nothing.
#pragma once

#include <atomic>
#include <thread>

#include "platform/clock/cancel_request.h"

class SignalCancel {
 public:
  // Installs the handlers for the life of the object (one at a time); the ones before come back.
  // A signal asks `cancel` (the transfer's) to stop; it outlives the object.
  explicit SignalCancel(CancelRequest& cancel);
  ~SignalCancel();
  SignalCancel(const SignalCancel&) = delete;
  SignalCancel& operator=(const SignalCancel&) = delete;

  // The first signal that came; 0 when none did.
  int Signal() const { return m_signal.load(); }
  // Readable from the moment a signal has been taken, and from then on: a wait for input (the
  // prompt's Enter) polls it beside its own descriptor. -1 when the pipe could not be made.
  int CancelledFd() const { return m_cancelled[0]; }

  static int ExitStatusFor(int signal) { return 128 + signal; }

 private:
  void Watch();

  CancelRequest& m_cancel;
  int m_wake[2] = {-1, -1};       // the handler's pipe: a signal's number, or 0 to stop watching
  int m_cancelled[2] = {-1, -1};  // written once, never read: stays readable
  std::atomic<int> m_signal{0};
  std::thread m_watcher;
  bool m_installed = false;
};
