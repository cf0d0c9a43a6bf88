#include "files/put_in_place.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

bool PathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool PutInPlace(std::FILE* file, const std::string& partialPath, const std::string& finalPath) {
  bool ok = std::fflush(file) == 0 && !std::ferror(file);
  if (ok && PathExists(finalPath))
    ok = fsync(fileno(file)) == 0;
  ok = std::fclose(file) == 0 && ok;
  if (!ok)
    return false;
  return std::rename(partialPath.c_str(), finalPath.c_str()) == 0;
}
