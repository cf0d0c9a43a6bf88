// The view between the toolbar and the status bar: the lines about the file of the last transfer
// and its voice's waveform, as session/view_content.h says them, drawn with GDI; a play button in
// its corner (View > Play, or Stop while something plays) and a playhead over the waveform.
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
  void ShowPlaying(bool playing);
  // Where the playhead stands, 0 to 1 across the waveform; negative: none.
  void SetPlayhead(double fraction);
  HWND PlayButton() const { return m_playButton; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnDraw(HDC dc, const RECT& client);
  void PlaceButton();

  HWND m_window = nullptr;
  HWND m_playButton = nullptr;
  ViewContent m_content = EmptyViewContent();
  bool m_playing = false;
  double m_playhead = -1.0;
};
