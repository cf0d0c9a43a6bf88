// The "Dump Progress" window a transfer shows while its blocks travel: modeless, in front of the
// main window and centred on it (on the screen when there is none), with no close box, a
// progress bar, a line saying how far the transfer is and how long it has left, and Cancel.
#pragma once

#include <QDialog>
#include <cstdint>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/ui/user_interface.h"

class QLabel;
class QProgressBar;
class QPushButton;

class DumpProgressWindow : public QDialog {
 public:
  // Cancel asks `cancel` (the transfer's; none: Cancel does nothing) to stop the transfer.
  explicit DumpProgressWindow(QWidget* parent = nullptr, CancelRequest* cancel = nullptr);
  QProgressBar* Bar() const { return m_progress; }
  QLabel* Text() const { return m_text; }
  QPushButton* CancelButton() const { return m_cancel; }

 protected:
  // Esc and the window manager's close are Cancel. The window goes only when the transfer has
  // ended, cancelled or not.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CancelRequest* m_cancelRequest;
  QProgressBar* m_progress;
  QLabel* m_text;
  QPushButton* m_cancel;
};

// The seam's progress window over a DumpProgressWindow. The time a block took is read from the
// transfer's clock.
class QtProgressWindow : public ProgressWindow {
 public:
  QtProgressWindow(QWidget* parent, Clock& clock, CancelRequest* cancel);
  void SetRange(uint16_t upper) override;
  void Show() override;
  void SetPos(int pos) override;
  void SetLine(const std::string& line) override;
  DumpProgressWindow& Window() { return m_window; }

 private:
  DumpProgressWindow m_window;
  Clock& m_clock;
  CancelRequest* m_cancelRequest;
  uint16_t m_upper = 0;
  uint64_t m_startMs = 0;
};
