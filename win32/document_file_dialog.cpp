#include "win32/document_file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/files/wide_path.h"
#include "session/document_save.h"

bool PromptDocumentSaveName(HWND owner, std::string& path) {
  std::vector<wchar_t> name(32768, L'\0');
  static constexpr wchar_t kFilter[] = L"All Files (*.*)\0*.*\0";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.Flags =
      OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  if (!GetSaveFileNameW(&ofn) || name[0] == L'\0')
    return false;
  path = Utf8Text(name.data());
  return true;
}

void SaveDocumentAs(HWND owner, UserInterface& ui) {
  std::string path;
  if (PromptDocumentSaveName(owner, path))
    SaveEmptyDocument(path, ui);
}
