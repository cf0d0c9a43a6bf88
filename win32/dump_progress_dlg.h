// The "Dump Progress" window: modeless, from dialog IDD_DUMP_PROGRESS, with the bar, the line
// that says how far the transfer has come, and Cancel, which asks the transfer to stop.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/ui/user_interface.h"

class CancelRequest;

class Win32ProgressWindow : public ProgressWindow {
 public:
  // Its Cancel asks `cancel`, the running transfer's, to stop.
  explicit Win32ProgressWindow(CancelRequest& cancel);
  ~Win32ProgressWindow() override;
  Win32ProgressWindow(const Win32ProgressWindow&) = delete;
  Win32ProgressWindow& operator=(const Win32ProgressWindow&) = delete;

  void SetRange(uint16_t upper) override;
  void Show() override;
  void SetPos(int pos) override;
  void SetLine(const std::string& line) override;

 private:
  CancelRequest& m_cancel;
  HWND m_dialog;
  uint16_t m_upper = 0;
  uint64_t m_startMs = 0;
};

// The progress window while one is up, for the message pump's dialog keys (Esc, Tab); else null.
HWND CurrentProgressDialog();
