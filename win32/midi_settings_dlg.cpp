#include "win32/midi_settings_dlg.h"

#include <vector>

#include "platform/files/wide_path.h"
#include "platform/midi/chosen_devices.h"
#include "settings/device_selection.h"
#include "win32/resource.h"
#include "win32/win32_user_interface.h"

namespace {

constexpr const char* kNoMidiDriver = "No MIDI Driver";
// The longest text the dialog hands on.
constexpr size_t kMaxNameChars = 25;

void FillList(HWND combo, const std::vector<std::string>& names, int16_t index) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  if (names.empty()) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePath(kNoMidiDriver).c_str()));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    return;
  }
  for (const std::string& name : names)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePath(name).c_str()));
  // An index outside the list preselects nothing.
  const std::string* chosen = DeviceNameAt(names, index);
  if (!chosen)
    return;
  // An exact match first, so that names told apart only by case keep their own entry.
  const std::wstring wide = WidePath(*chosen);
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    if (text == wide) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
  SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(wide.c_str()));
}

// The text of the chosen entry; the empty text when none is chosen.
std::string ChosenText(HWND combo) {
  const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (chosen == CB_ERR)
    return "";
  std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, chosen, 0)), L'\0');
  SendMessageW(combo, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()));
  return Utf8Text(text);
}

}  // namespace

INT_PTR CMidiSettingsDlg::DoModal(HWND owner) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MIDI_DRIVERS), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

void CMidiSettingsDlg::OnInitDialog(HWND dialog) {
  FillList(GetDlgItem(dialog, IDC_MIDI_IN), g_midiInNames, g_nMidiInDev);
  FillList(GetDlgItem(dialog, IDC_MIDI_OUT), g_midiOutNames, g_nMidiOutDev);
}

bool CMidiSettingsDlg::OnOK(HWND dialog) {
  const std::string in = ChosenText(GetDlgItem(dialog, IDC_MIDI_IN));
  const std::string out = ChosenText(GetDlgItem(dialog, IDC_MIDI_OUT));
  // A name longer than the lists keep is refused with the usual warning naming the limit.
  for (const auto& [text, id] : {std::pair{in, IDC_MIDI_IN}, std::pair{out, IDC_MIDI_OUT}}) {
    if (WidePath(text).size() > kMaxNameChars) {
      const std::wstring warning =
          L"Please enter no more than " + std::to_wstring(kMaxNameChars) + L" characters.";
      MessageBoxW(dialog, warning.c_str(), WidePath(ResourceString(AFX_IDS_APP_TITLE)).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dialog, id));
      return false;
    }
  }
  m_strMidiIn = in;
  m_strMidiOut = out;
  return true;
}

INT_PTR CALLBACK CMidiSettingsDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    reinterpret_cast<CMidiSettingsDlg*>(lParam)->OnInitDialog(dialog);
    return TRUE;
  }
  auto* self = reinterpret_cast<CMidiSettingsDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message != WM_COMMAND || !self)
    return FALSE;
  if (LOWORD(wParam) == IDOK) {
    if (self->OnOK(dialog))
      EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}
