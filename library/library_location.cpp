/*
 * Builds the catalogue's default path from the environment and brings the paths a user gives to a
 * single spelling, so that one file does not get two keys.
 */
#include "library/library_location.h"

#include <cstdlib>
#include <system_error>

#include "platform/files/utf8_path.h"

std::string DefaultLibraryPath() {
#ifdef _WIN32
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (!local || !*local)
    return "";
  return Utf8PathText(std::filesystem::path(local) / L"tamblo" / L"library.sqlite");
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
  return Utf8PathText(base / "tamblo" / "library.sqlite");
#endif
}

std::string LibraryPathOf(const std::string& given) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(Utf8Path(given), ec);
  if (ec)
    absolute = Utf8Path(given);
  // For example "/a/./b/../c/" becomes "/a/c/" here, and the step below drops the trailing
  // separator to leave "/a/c". The root has no shorter form and stays as it is.
  std::filesystem::path normal = absolute.lexically_normal();
  // "DIR/" and "DIR" are the same folder.
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
    normal = normal.parent_path();
  return Utf8PathText(normal);
}
