// The program's folder on Windows: from GetModuleFileNameW, in UTF-8; the helpers are beside it.
#include <windows.h>

#include <io.h>

#include "platform/files/wide_path.h"
#include "platform/system/program_folder.h"

std::string RunningProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return "";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? "" : Utf8Text(path.substr(0, slash));
}

std::string FindPrivateFile(const std::string& name, int mode) {
  const std::string folder = RunningProgramFolder();
  if (folder.empty())
    return "";
  // Installed, the helpers are beside the program; X_OK has no meaning here, so existence is asked.
  (void)mode;
  for (const std::string& candidate :
       {folder + "\\" + name, folder + "\\" TAMBLO_PRIVATE_DIR_FROM_BIN "\\" + name}) {
    if (_waccess(WidePath(candidate).c_str(), 0) == 0)
      return candidate;
  }
  return "";
}
