#include "library/library_location.h"

#include <cstdlib>
#include <system_error>

#include "platform/files/utf8_path.h"
#ifdef _WIN32
#include "platform/files/wide_path.h"
#endif

std::string PathBytes(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  return path.native();
#endif
}

std::string DefaultLibraryPath() {
#ifdef _WIN32
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (!local || !*local)
    return "";
  return PathBytes(std::filesystem::path(local) / L"tamblo" / L"library.sqlite");
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // The XDG rule: a relative value is not to be used.
  if (data && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
      return "";
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return PathBytes(base / "tamblo" / "library.sqlite");
#endif
}

std::string LibraryPathOf(const std::string& given) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(Utf8Path(given), ec);
  if (ec)
    absolute = Utf8Path(given);
  std::filesystem::path normal = absolute.lexically_normal();
  // "DIR/" and "DIR" are the same folder.
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
    normal = normal.parent_path();
  return PathBytes(normal);
}
