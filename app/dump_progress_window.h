// The "Dump Progress" window a transfer shows while its blocks travel: modeless, centred on the
// screen, with no close box and a progress bar.
#pragma once

#include <QDialog>

#include "platform/ui/user_interface.h"

class QProgressBar;

class DumpProgressWindow : public QDialog {
 public:
  DumpProgressWindow();
  QProgressBar* Bar() const { return m_progress; }

 protected:
  // Only the end of the transfer removes the window: Esc and the window manager's close do
  // nothing.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QProgressBar* m_progress;
};

// The seam's progress window over a DumpProgressWindow.
class QtProgressWindow : public ProgressWindow {
 public:
  QtProgressWindow();
  void SetRange(uint16_t upper) override;
  void Show() override;
  void SetPos(int pos) override;
  DumpProgressWindow& Window() { return m_window; }

 private:
  DumpProgressWindow m_window;
};
