// The "MIDI Drivers" dialog (IDD_MIDI_DRIVERS): the device lists of settings/ in two sorted
// drop-down lists, the chosen devices preselected. After OK, m_strMidiIn and m_strMidiOut hold the
// chosen texts for ApplyMidiSettings.
#pragma once

#include <windows.h>

#include <string>

class CMidiSettingsDlg {
 public:
  INT_PTR DoModal(HWND owner);

  std::string m_strMidiIn;
  std::string m_strMidiOut;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND dialog);
  bool OnOK(HWND dialog);
};
