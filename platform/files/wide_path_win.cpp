/*
 * Converts text between UTF-8 and UTF-16, readies paths for the wide Windows calls and turns
 * Windows error codes into errno values. FileSystemPath widens a path first and, only when it is
 * long, has it made absolute and prefixed. The conversions measure with one system call and fill a
 * string with a second. No state is kept between calls, though a relative path depends on the
 * process's current folder.
 */
#include <windows.h>

#include <cerrno>

#include "platform/files/wide_path.h"

std::wstring WidePath(const std::string& utf8) {
  if (utf8.empty())
    return {};
  // The length is passed explicitly, so the size counts no terminator and the string comes out
  // exact.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

namespace {

// A folder's path stops at MAX_PATH less room for an 8.3 name; a file's at MAX_PATH.
constexpr size_t kShortPathLimit = MAX_PATH - 12;

}  // namespace

std::wstring FullPathName(const std::wstring& wide) {
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0)
    return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // The first call counts the terminator, the second does not: "C:\a" gives size 5, then length 4.
  // A length of size or more means the path grew in between, as when the current folder changed.
  if (length == 0 || length >= size)
    return {};
  full.resize(length);
  return full;
}

std::wstring FileSystemPath(const std::string& utf8) {
  const std::wstring wide = WidePath(utf8);
  // The limit is 248: 247 characters pass unchanged, and an already prefixed path is not prefixed
  // twice.
  if (wide.size() < kShortPathLimit || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
    return wide;
  // Behind the prefix the system reads the path as it stands: "/", "." and ".." and a relative
  // start are worked out here first, as the system would have.
  const std::wstring full = FullPathName(wide);
  if (full.empty())
    return wide;
  // Dropping the two leading backslashes turns \\server\share\f into \\?\UNC\server\share\f.
  if (full.starts_with(L"\\\\"))  // \\server\share\...
    return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string Utf8Text(const std::wstring& wide) {
  if (wide.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

int ErrnoForWindowsError(unsigned long error) {
  struct Pair {
    unsigned long windows;
    int errnoValue;
  };
  // PutFileInPlace tries its rename aside only on EACCES, so another code mapped to that value
  // would take that path too.
  static constexpr Pair kPairs[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_NAME, ENOENT},
      {ERROR_BAD_PATHNAME, ENOENT},
      {ERROR_INVALID_DRIVE, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_SHARING_VIOLATION, EBUSY},
      {ERROR_LOCK_VIOLATION, EBUSY},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_OUTOFMEMORY, ENOMEM},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_INVALID_HANDLE, EBADF},
      {ERROR_NOT_SAME_DEVICE, EXDEV},
      {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
  };
  for (const Pair& pair : kPairs) {
    if (pair.windows == error)
      return pair.errnoValue;
  }
  return EIO;
}
