#include "files/path_checks.h"

#include "files/file_naming.h"
#include "platform/files/system_file.h"

bool PathExists(const std::string& path) {
  return SomethingIsAt(path);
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
  return IsFolder(path);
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
  return FileCreationProblemIn(folder);
}
