#include "files/path_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_naming.h"

bool PathExists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

bool HasTheFormOfAFolder(const std::string& path) {
  if (path.empty())
    return false;
  const std::string name = path.substr(FileNameStart(path));
  return name.empty() || name == "." || name == "..";
}

bool NamesAFolder(const std::string& path) {
  if (path.empty())
    return false;
  if (HasTheFormOfAFolder(path))
    return true;
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderRefusalText(const std::string& path) {
  return "\"" + path + "\" is a folder: give the name of a file to write, such as \"" +
         (path.back() == '/' ? path : path + "/") + "voice.fzv\"";
}

int FolderWriteProblem(const std::string& path) {
  // Built in one expression: assigning "." to the cut string afterwards trips GCC 12's false
  // -Wrestrict at -O2 and above.
  const size_t nameStart = FileNameStart(path);
  const std::string folder = nameStart == 0 ? std::string(".") : path.substr(0, nameStart);
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0)
    return errno;
  if (!S_ISDIR(st.st_mode))
    return ENOTDIR;
#ifdef _WIN32
  const int wanted = W_OK;
#else
  // A file is made in a folder that can be written and searched.
  const int wanted = W_OK | X_OK;
#endif
  return access(folder.c_str(), wanted) == 0 ? 0 : errno;
}
