// The view between the toolbar and the status bar: the lines about the file of the last transfer
// and its voice's waveform, as session/view_content.h says them, drawn with GDI.
#pragma once

#include <windows.h>

#include "session/view_content.h"

class CTambloView {
 public:
  // Makes the view as the child AFX_IDW_PANE_FIRST of `frame`; null on failure.
  HWND Create(HWND frame);
  HWND Window() const { return m_window; }
  void Show(ViewContent content);
  const ViewContent& Content() const { return m_content; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnDraw(HDC dc, const RECT& client);

  HWND m_window = nullptr;
  ViewContent m_content = EmptyViewContent();
};
