// What every GUI does when its main window is asked to close while a transfer runs: the transfer
// owns the thread until it ends, so the window goes only after that. The user is asked whether to
// stop it; Yes asks the transfer to stop and the window to close once it has ended.
#pragma once

class CancelRequest;
class UserInterface;

inline constexpr const char* kStopTransferQuestion = "A transfer is running. Stop it and quit?";

// The application a main window belongs to, as far as closing the window goes.
class TransferRunner {
 public:
  virtual bool IsTransferRunning() const = 0;
  // The window closes as soon as the running transfer has ended.
  virtual void QuitAfterTransfer() = 0;
  // The running transfer's cancel request, and the user interface that asks whether to stop it.
  virtual CancelRequest& Cancel() = 0;
  virtual UserInterface& Ui() = 0;

 protected:
  ~TransferRunner() = default;
};

class QuitQuestion {
 public:
  // True when the window may close now. While a transfer runs it may not, and the question is
  // asked, once at a time, and not again once a stop has been asked for; a Yes given after the
  // transfer has ended by itself closes it at once.
  bool MayClose(TransferRunner& owner);

 private:
  bool m_asking = false;
};
