// Windows: the running program from GetModuleFileNameW; a file is there when its attributes can
// be read (Windows has no execute permission to ask about).
#include <windows.h>

#include <string>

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
  const std::string folder = Utf8Text(path);
  const size_t separator = folder.find_last_of("\\/");
  return separator == std::string::npos ? "" : folder.substr(0, separator);
}

std::string FindPrivateFile(const std::string& name, int) {
  const std::string folder = RunningProgramFolder();
  if (folder.empty())
    return "";
  for (const std::string& candidate :
       {folder + "\\" + name, folder + "\\" TAMBLO_PRIVATE_DIR_FROM_BIN "\\" + name}) {
    if (GetFileAttributesW(FileSystemPath(candidate).c_str()) != INVALID_FILE_ATTRIBUTES)
      return candidate;
  }
  return "";
}
