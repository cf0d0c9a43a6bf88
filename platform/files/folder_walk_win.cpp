/*
 * Walks a tree depth first from the listings alone: size and time come from each find record, so
 * no file is opened. A folder's search is closed before its subfolders are walked, so the depth of
 * the tree adds no open handles. `opened` goes down through the recursion, but only the top call
 * sets it, and it becomes WalkFolder's result.
 */
#include <windows.h>

#include <vector>

#include "platform/files/folder_walk.h"
#include "platform/files/wide_path.h"

namespace {

void WalkFolderNamed(const std::string& path, const std::function<void(const WalkedFile&)>& file,
                     const std::function<void(const std::string&, int)>& problem, bool top,
                     bool& opened) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = FileSystemPath(path + "\\*");
  // The basic level leaves out the short 8.3 names, and the large fetch uses a bigger buffer for
  // each query.
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    problem(path, ErrnoForWindowsError(GetLastError()));
    return;
  }
  if (top)
    opened = true;
  std::vector<std::string> folders;
  WalkedFile walked;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..")
      continue;
    // A link or a junction is not followed.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
      continue;
    const std::string child =
        path + (path.back() == '\\' || path.back() == '/' ? "" : "\\") + Utf8Text(name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folders.push_back(child);
      continue;
    }
    walked.path = child;
    // A high half of 1 and a low half of 5 give 4294967301 bytes.
    walked.size = (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    // 100-nanosecond steps since 1601.
    const uint64_t ticks = (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) |
                           found.ftLastWriteTime.dwLowDateTime;
    constexpr int64_t kTicksFrom1601To1970 = 116444736000000000;
    // 116444736010000000 ticks leave 10000000 after the subtraction, times 100 is 1000000000 ns:
    // one second into 1970. Earlier times come out negative, hence the signed type.
    walked.mtimeNs = (static_cast<int64_t>(ticks) - kTicksFrom1601To1970) * 100;
    file(walked);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  for (const std::string& folder : folders)
    WalkFolderNamed(folder, file, problem, false, opened);
}

}  // namespace

bool WalkFolder(const std::string& folder, const std::function<void(const WalkedFile&)>& file,
                const std::function<void(const std::string&, int)>& problem) {
  bool opened = false;
  WalkFolderNamed(folder, file, problem, true, opened);
  return opened;
}
