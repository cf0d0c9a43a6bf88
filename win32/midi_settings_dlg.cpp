/*
 * Runs a modal dialog in which the user picks a MIDI input and output, and leaves the picked names
 * in two members for the caller to read after IDOK. The object travels through the dialog's
 * creation parameter into its DWLP_USER slot, from which DialogProc finds it again for later
 * messages. MidiDriversPresenter supplies the lists when the dialog opens and judges the choice on
 * OK. A refused choice keeps the dialog open.
 */
#include "win32/midi_settings_dlg.h"

#include <vector>

#include "platform/files/wide_path.h"
#include "session/midi_drivers_presenter.h"
#include "win32/resource.h"
#include "win32/win32_user_interface.h"

namespace {

std::wstring EntryText(HWND combo, LRESULT i) {
  // CB_GETLBTEXTLEN leaves out the terminating null, but CB_GETLBTEXT writes it too. It lands on
  // the string's own terminator, just past the counted characters.
  std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
  SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

void FillList(HWND combo, const MidiDriverList& list) {
  // Without this reset a second filling would add the names again behind the first ones.
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : list.entries)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePath(name).c_str()));
  // The list has sorted them: the selection is found among them as they are shown.
  std::vector<std::string> displayed;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    displayed.push_back(Utf8Text(EntryText(combo, i)));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(SelectedPosition(displayed, list.selected)),
               0);
}

// The text of the chosen entry; the empty text when none is chosen.
std::string ChosenText(HWND combo) {
  const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  return chosen == CB_ERR ? std::string() : Utf8Text(EntryText(combo, chosen));
}

}  // namespace

INT_PTR CMidiSettingsDlg::DoModal(HWND owner) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MIDI_DRIVERS), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

void CMidiSettingsDlg::OnInitDialog(HWND dialog) {
  const MidiDriversPresenter presenter;
  FillList(GetDlgItem(dialog, IDC_MIDI_IN), presenter.InputList());
  FillList(GetDlgItem(dialog, IDC_MIDI_OUT), presenter.OutputList());
}

bool CMidiSettingsDlg::OnOK(HWND dialog) {
  const MidiDriversPresenter::Refusal refusal = MidiDriversPresenter::Exchange(
      ChosenText(GetDlgItem(dialog, IDC_MIDI_IN)), ChosenText(GetDlgItem(dialog, IDC_MIDI_OUT)),
      m_strMidiIn, m_strMidiOut);
  // On a refusal the false result keeps DialogProc from ending the dialog, so the user can choose
  // again.
  if (refusal == MidiDriversPresenter::Refusal::kNone)
    return true;
  // The usual warning naming the limit; the list the name came from takes the focus.
  MessageBoxW(dialog, WidePath(MidiDriversPresenter::RefusalText()).c_str(),
              WidePath(ResourceString(AFX_IDS_APP_TITLE)).c_str(), MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(
      dialog, refusal == MidiDriversPresenter::Refusal::kInput ? IDC_MIDI_IN : IDC_MIDI_OUT));
  return false;
}

INT_PTR CALLBACK CMidiSettingsDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    reinterpret_cast<CMidiSettingsDlg*>(lParam)->OnInitDialog(dialog);
    return TRUE;
  }
  auto* self = reinterpret_cast<CMidiSettingsDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no pointer stored yet. FALSE
  // leaves them to the system's own dialog handling.
  if (message != WM_COMMAND || !self)
    return FALSE;
  if (LOWORD(wParam) == IDOK) {
    if (self->OnOK(dialog))
      EndDialog(dialog, IDOK);
    return TRUE;
  }
  // Esc and the title bar's close box arrive here as well, because the dialog manager turns both
  // into IDCANCEL.
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}
