#include "win32/audio_output_dlg.h"

#include "platform/files/wide_path.h"
#include "win32/resource.h"

INT_PTR CAudioOutputDlg::DoModal(HWND owner) {
  m_chosen = m_choices.chosen;
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_AUDIO_OUTPUT), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CAudioOutputDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<CAudioOutputDlg*>(lParam);
    const HWND list = GetDlgItem(dialog, IDC_AUDIO_OUTPUT);
    for (const std::string& name : self->m_choices.names)
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePath(name).c_str()));
    SendMessageW(list, CB_SETCURSEL, self->m_choices.chosen, 0);
    SetDlgItemTextW(dialog, IDC_AUDIO_OUTPUT_NOTE, WidePath(self->m_choices.note).c_str());
    return TRUE;
  }
  auto* self = reinterpret_cast<CAudioOutputDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message != WM_COMMAND || !self)
    return FALSE;
  const UINT id = LOWORD(wParam);
  if (id != IDOK && id != IDCANCEL)
    return FALSE;
  if (id == IDOK) {
    const LRESULT chosen = SendDlgItemMessageW(dialog, IDC_AUDIO_OUTPUT, CB_GETCURSEL, 0, 0);
    self->m_chosen = chosen == CB_ERR ? 0 : static_cast<size_t>(chosen);
  }
  EndDialog(dialog, id);
  return TRUE;
}
