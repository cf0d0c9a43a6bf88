/*
 * Walks a tree depth first through open descriptors: a folder's plain files go to the callback
 * while it is being read, its subfolders are opened relative to it afterwards. Names are resolved
 * from the open folder, so below the top the joined paths serve only the callbacks.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/folder_walk.h"

namespace {

// Walks the open folder `fd` (taken over), named `path`.
void WalkOpenFolder(int fd, const std::string& path,
                    const std::function<void(const WalkedFile&)>& file,
                    const std::function<void(const std::string&, int)>& problem) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    // A failed fdopendir() leaves the descriptor with the caller, so it is closed here, after
    // errno has been read.
    problem(path, errno);
    close(fd);
    return;
  }
  std::vector<std::string> folders;
  WalkedFile walked;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    // The listing's type spares links, pipes and devices a call; DT_UNKNOWN, from file systems
    // that give no type, is settled by fstatat.
    if (entry->d_type != DT_REG && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
      continue;
    struct stat st {};
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    const std::string child = path + (path.empty() || path.back() == '/' ? "" : "/") + name;
    if (S_ISDIR(st.st_mode)) {
      folders.push_back(name);
    } else if (S_ISREG(st.st_mode)) {
      walked.path = child;
      walked.size = static_cast<uint64_t>(st.st_size);
      // 2 s and 5 ns give 2000000005.
      walked.mtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
      file(walked);
    }
  }
  // The folders after the files, each opened from this one: as many folders are open as the
  // walk is deep.
  for (const std::string& name : folders) {
    const std::string child = path + (path.back() == '/' ? "" : "/") + name;
    // O_NOFOLLOW makes a folder swapped for a link since the listing fail here and be reported.
    const int childFd =
        openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (childFd < 0)
      problem(child, errno);
    else
      WalkOpenFolder(childFd, child, file, problem);
  }
  closedir(dir);
}

}  // namespace

bool WalkFolder(const std::string& folder, const std::function<void(const WalkedFile&)>& file,
                const std::function<void(const std::string&, int)>& problem) {
  // Without O_NOFOLLOW, a link given as the top folder is followed.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem(folder, errno);
    return false;
  }
  WalkOpenFolder(fd, folder, file, problem);
  return true;
}
