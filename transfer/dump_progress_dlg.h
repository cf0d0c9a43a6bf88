// The "Dump Progress" window a transfer shows while its blocks travel.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/user_interface.h"

class CDumpProgressDlg {
 public:
  // Makes no window yet; the window will be one of `ui`'s.
  explicit CDumpProgressDlg(UserInterface& ui) : m_ui(ui) {}
  // Creates the window, sets the range 0 .. nUpper and shows it. A window that cannot be created is
  // not an error: the transfer runs without one.
  int StartProgress(uint16_t nUpper);
  int SetProgress(int nPos);
  // Destroys the window if StartProgress made one.
  ~CDumpProgressDlg() = default;

 private:
  UserInterface& m_ui;
  std::unique_ptr<ProgressWindow> m_progress;
};
