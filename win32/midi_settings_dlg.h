// The "MIDI Drivers" dialog (IDD_MIDI_DRIVERS): MidiDriversPresenter's two lists in two sorted
// drop-down lists, the chosen devices preselected. After OK, m_strMidiIn and m_strMidiOut hold the
// chosen texts, checked as the presenter checks them.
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
