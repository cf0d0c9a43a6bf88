#include "win32/win32_user_interface.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "platform/files/wide_path.h"
#include "session/long_word_breaks.h"
#include "session/message_note.h"
#include "win32/dump_progress_dlg.h"
#include "win32/resource.h"

namespace {

std::wstring Caption() {
  return WidePath(ResourceString(AFX_IDS_APP_TITLE));
}

int Box(HWND owner, const std::string& text, UINT type) {
  return MessageBoxW(owner, WidePath(BreakLongWords(text)).c_str(), Caption().c_str(),
                     type | (owner ? 0 : MB_TASKMODAL));
}

// "name\0pattern\0...\0\0" with a pattern list of semicolons, as the file dialogs take it.
std::wstring FilterText(FileDialogKind kind) {
  std::wstring filter;
  const auto add = [&filter](const FileDialogFilter& f) {
    std::wstring pattern = WidePath(f.pattern);
    for (wchar_t& c : pattern)
      if (c == L' ')
        c = L';';
    filter += WidePath(f.name) + L'\0' + pattern + L'\0';
  };
  for (const FileDialogFilter& f : kFileDialogFilters)
    add(f);
  if (kind == FileDialogKind::kOpen)
    add(kAudioFilesFilter);
  return filter + L'\0';
}

}  // namespace

std::string ResourceString(UINT id) {
  const wchar_t* text = nullptr;
  // With a length of 0 the string's own storage in the resources is handed back, unterminated.
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? Utf8Text(std::wstring(text, static_cast<size_t>(length))) : std::string();
}

void Win32UserInterface::Show(const UserMessage& message) {
  const std::string& text = message.text;
  const std::string note = NoteUnderMessage(message);
  Box(m_owner, note.empty() ? text : text + "\n\n" + note, MB_OK | MB_ICONEXCLAMATION);
}

bool Win32UserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  std::vector<wchar_t> name(32768, L'\0');
  // A file offered beforehand (the one opened last) starts in the name box, so that Enter takes
  // it; one too long for the box is left out rather than cut.
  if (kind == FileDialogKind::kOpen && !path.empty()) {
    const std::wstring offered = WidePath(path);
    if (offered.size() < name.size())
      std::copy(offered.begin(), offered.end(), name.begin());
  }
  const std::wstring filter = FilterText(kind);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  // Any name may be typed in either form; the file endpoint reports one it cannot open. An
  // existing file is replaced only after a question.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
              (kind == FileDialogKind::kSave ? OFN_OVERWRITEPROMPT : 0);
  const BOOL chosen =
      kind == FileDialogKind::kOpen ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
  if (!chosen || name[0] == L'\0')
    return false;
  path = Utf8Text(name.data());
  return true;
}

namespace {

// Starts the folder dialog at the folder offered, once it is up.
int CALLBACK OnFolderDialog(HWND dialog, UINT message, LPARAM, LPARAM offered) {
  if (message == BFFM_INITIALIZED && offered)
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, offered);
  return 0;
}

}  // namespace

bool Win32UserInterface::ChooseFolder(std::string& path) {
  const std::wstring offered = WidePath(path);
  BROWSEINFOW info{};
  info.hwndOwner = m_owner;
  info.lpszTitle = L"The folder to receive the dumps into:";
  // The edit box takes a folder typed in full, as the keyboard alone can give it.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
  info.lpfn = OnFolderDialog;
  info.lParam = offered.empty() ? 0 : reinterpret_cast<LPARAM>(offered.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen)
    return false;
  std::vector<wchar_t> name(32768, L'\0');
  const BOOL named =
      SHGetPathFromIDListEx(chosen, name.data(), static_cast<DWORD>(name.size()), GPFIDL_DEFAULT);
  CoTaskMemFree(chosen);
  if (!named || name[0] == L'\0')
    return false;
  path = Utf8Text(name.data());
  return true;
}

bool Win32UserInterface::AskYesNo(const std::string& question) {
  return Box(m_owner, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::unique_ptr<ProgressWindow> Win32UserInterface::CreateProgressWindow() {
  return std::make_unique<Win32ProgressWindow>(m_cancel);
}
