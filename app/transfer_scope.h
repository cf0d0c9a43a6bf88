// While a transfer runs on the transfer thread: the main window takes no input (the progress
// window's Cancel does; Esc there cancels), and closing the main window asks whether to stop the
// transfer first.
#pragma once

class CMainFrame;
class CancelRequest;

class TransferScope {
 public:
  // `running` is the application's flag that says a transfer runs; `frame`, the main window, may
  // be null; Esc in it asks `cancel`, the transfer's, to stop.
  TransferScope(bool& running, CMainFrame* frame, CancelRequest& cancel);
  ~TransferScope();
  TransferScope(const TransferScope&) = delete;
  TransferScope& operator=(const TransferScope&) = delete;

 private:
  bool& m_running;
  CMainFrame* m_frame;
  class InputBlocker;
  InputBlocker* m_blocker;
};
