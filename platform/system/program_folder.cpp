/*
 * Cuts the running program's resolved path to its folder, then tries two places below it in turn.
 */
#include "platform/system/program_folder.h"

#include <unistd.h>

#include <climits>

std::string RunningProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0)
    return "";
  // readlink writes no terminating null, so the length bounds the text.
  std::string folder(path, static_cast<size_t>(length));
  const size_t slash = folder.rfind('/');
  // A program directly under the root keeps its slash: "/tamblo" gives "/", since empty means
  // unknown.
  return slash == std::string::npos ? "" : folder.substr(0, slash == 0 ? 1 : slash);
}

std::string FindPrivateFile(const std::string& name, int mode) {
  const std::string folder = RunningProgramFolder();
  if (folder.empty())
    return "";
  for (const std::string& candidate :
       {folder + "/" + name, folder + "/" TAMBLO_PRIVATE_DIR_FROM_BIN "/" + name}) {
    if (access(candidate.c_str(), mode) == 0)
      return candidate;
  }
  return "";
}
