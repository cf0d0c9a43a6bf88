// The About box (IDD_ABOUTBOX): run modally, closed by OK, Enter or Esc.
#pragma once

#include <windows.h>

class CAboutDlg {
 public:
  INT_PTR DoModal(HWND owner);
};
