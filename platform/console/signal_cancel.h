// Ctrl+C (SIGINT) and kill (SIGTERM) during a get or send, and Ctrl+C and Ctrl+Break in a Windows
// console: the transfer is cancelled and cleaned up (devices released, what arrived kept beside
// the file), and the program ends with 128 plus the signal's number (130, 143), as the shell
// does. A program that has not come back by itself a few seconds after the signal (it waits on
// something that never answers), or that gets a second signal, is ended there and then with the
// same status, the files it was writing settled (files_in_progress.h). One implementation per
// system: signal_cancel_posix.cpp, signal_cancel_win.cpp.
#pragma once

#include <memory>

#include "platform/clock/cancel_request.h"

class SignalCancel {
 public:
  // Installs the handlers for the life of the object (one at a time); the ones before come back.
  // A signal asks `cancel` (the transfer's) to stop; it outlives the object.
  explicit SignalCancel(CancelRequest& cancel);
  ~SignalCancel();
  SignalCancel(const SignalCancel&) = delete;
  SignalCancel& operator=(const SignalCancel&) = delete;

  // The first signal that came; 0 when none did. Ctrl+C and Ctrl+Break are SIGINT.
  int Signal() const;
  // Signalled from the moment a signal has been taken, and from then on: a wait for input (the
  // prompt's Enter) waits on it beside the input (WaitForInputOrCancel). A descriptor on POSIX
  // systems, an event's handle on Windows; -1 when it could not be made.
  int CancelledFd() const;

  static int ExitStatusFor(int signal) { return 128 + signal; }

  // The system's side: the handler's way to the program. Each implementation defines it.
  struct Watch;

 private:
  std::unique_ptr<Watch> m_watch;
};
