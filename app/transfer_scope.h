// While a transfer runs inside its command: the windows keep repainting from the MIDI waits,
// the main window takes no input (the progress window's Cancel does), and closing the main window
// asks whether to stop the transfer first.
#pragma once

class CTambloApp;

class TransferScope {
 public:
  explicit TransferScope(CTambloApp& app);
  ~TransferScope();
  TransferScope(const TransferScope&) = delete;
  TransferScope& operator=(const TransferScope&) = delete;

  // How often the waits let the windows repaint.
  static constexpr unsigned kRepaintIntervalMs = 30;

 private:
  CTambloApp& m_app;
  class InputBlocker;
  InputBlocker* m_blocker;
};
