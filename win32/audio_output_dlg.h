// The "Audio Output" dialog (IDD_AUDIO_OUTPUT): the choices of session/gui_playback.h in a
// drop-down list, the stored one preselected, and the line that says whose devices they are.
#pragma once

#include <windows.h>

#include "session/gui_playback.h"

class CAudioOutputDlg {
 public:
  explicit CAudioOutputDlg(const AudioOutputChoices& choices) : m_choices(choices) {}
  INT_PTR DoModal(HWND owner);
  // The entry chosen when OK was pressed.
  size_t Chosen() const { return m_chosen; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  const AudioOutputChoices& m_choices;
  size_t m_chosen = 0;
};
