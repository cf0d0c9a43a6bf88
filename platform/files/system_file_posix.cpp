#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/system_file.h"

namespace {

int Fd(SystemFile file) {
  return static_cast<int>(file);
}

NodeKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode))
    return NodeKind::kRegularFile;
  if (S_ISLNK(mode))
    return NodeKind::kLink;
  if (S_ISDIR(mode))
    return NodeKind::kFolder;
  if (S_ISFIFO(mode))
    return NodeKind::kFifo;
  if (S_ISCHR(mode))
    return NodeKind::kCharacterDevice;
  if (S_ISBLK(mode))
    return NodeKind::kBlockDevice;
  if (S_ISSOCK(mode))
    return NodeKind::kSocket;
  return NodeKind::kOther;
}

std::atomic<int> dataFlushes{0};
std::atomic<int> namesSynced{0};

}  // namespace

LockedFile OpenLocked(const std::string& path) {
  LockedFile o;
  struct stat before {};
  const bool existed = lstat(path.c_str(), &before) == 0;
  if (!existed && errno != ENOENT) {
    o.error = errno;
    return o;
  }
  // A second name of another file (a hard link) would be written through like a symbolic one.
  if (existed && (!S_ISREG(before.st_mode) || before.st_nlink > 1)) {
    o.outcome = LockedOpen::kNotPlain;
    return o;
  }
  // Not emptied here: a transfer that holds the file must not lose it to one that is refused.
  // O_NONBLOCK so that a pipe put there since the look above cannot hold the open up.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A link, a folder or a pipe without a reader put there since the look above.
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO) {
      o.outcome = LockedOpen::kNotPlain;
      return o;
    }
    o.error = errno;
    return o;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
    close(fd);
    o.outcome = LockedOpen::kNotPlain;
    return o;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      o.outcome = LockedOpen::kBusy;
      return o;
    }
    o.error = error;
    return o;
  }
  // The transfer that held the lock until now may have renamed its file over its final name or
  // removed it: the lock is then on a file that no longer goes by this name.
  struct stat now {};
  if (lstat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev ||
      now.st_ino != opened.st_ino) {
    close(fd);
    o.outcome = LockedOpen::kMoved;
    return o;
  }
  // What an earlier transfer received and left is the user's: the program said it was kept.
  if (now.st_size > 0) {
    close(fd);
    o.outcome = LockedOpen::kKept;
    return o;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    o.error = errno;
    close(fd);
    return o;
  }
  o.outcome = LockedOpen::kOpened;
  o.file = fd;
  o.created = !existed;
  return o;
}

int WriteAllTo(SystemFile file, const uint8_t* data, size_t size, std::optional<uint64_t> offset) {
  while (size > 0) {
    const ssize_t n = offset ? ::pwrite(Fd(file), data, size, static_cast<off_t>(*offset))
                             : ::write(Fd(file), data, size);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (n == 0)
      return EIO;
    data += n;
    size -= static_cast<size_t>(n);
    if (offset)
      *offset += static_cast<uint64_t>(n);
  }
  return 0;
}

int EmptyFile(SystemFile file) {
  // A file that is empty already is left alone: some file systems treat a truncated file as one
  // being replaced and write it out at close, which a new file has no need of.
  struct stat st {};
  if (fstat(Fd(file), &st) != 0)
    return errno;
  if (st.st_size != 0 && ftruncate(Fd(file), 0) != 0)
    return errno;
  return 0;
}

int SyncFile(SystemFile file) {
  ++dataFlushes;
  return fsync(Fd(file)) == 0 ? 0 : errno;
}

int PutFileInPlace(SystemFile, const std::string& from, const std::string& to, Placing) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PutFileInPlaceIfFree(SystemFile, const std::string& from, const std::string& to, Placing) {
#ifdef __linux__
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  // A file system that cannot rename without replacing says so; a second name, made only where
  // none is, does the same in two steps.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    return errno;
#endif
  if (link(from.c_str(), to.c_str()) != 0)
    return errno;
  // Both names are the received file now: the partial one goes, the final one stays.
  unlink(from.c_str());
  return 0;
}

// A file system that cannot sync a folder says EINVAL; there is nothing more to do there.
int SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  ++namesSynced;
  const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  return error;
}

DiskWaits DiskWaitsSoFar() {
  return {dataFlushes.load(), namesSynced.load()};
}

int CloseLocked(SystemFile file) {
  return close(Fd(file)) == 0 ? 0 : errno;
}

void RemoveAndClose(SystemFile file, const std::string& path) {
  // Removed while the lock is still held: no other transfer can have taken the name meanwhile.
  unlink(path.c_str());
  close(Fd(file));
}

bool SomethingIsAt(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

NodeKind NodeKindAt(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? NodeKind::kNothing : NodeKind::kOther;
  return KindOfMode(st.st_mode);
}

bool IsSameFileAs(const std::string& path, const std::string& target) {
  struct stat named {};
  struct stat targeted {};
  return stat(target.c_str(), &targeted) == 0 && lstat(path.c_str(), &named) == 0 &&
         named.st_dev == targeted.st_dev && named.st_ino == targeted.st_ino;
}

int RemoveFile(const std::string& path) {
  return std::remove(path.c_str()) == 0 ? 0 : errno;
}

bool PlainFileSizeAndTime(const std::string& path, uint64_t& size, int64_t& mtimeNs) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  size = static_cast<uint64_t>(st.st_size);
  mtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FileCreationProblemIn(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0)
    return errno;
  if (!S_ISDIR(st.st_mode))
    return ENOTDIR;
  // A file is made in a folder that can be written and searched.
  return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool SeekStream(std::FILE* stream, int64_t offset, int whence) {
  return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t StreamPosition(std::FILE* stream) {
  return static_cast<int64_t>(ftello(stream));
}

std::optional<uint64_t> PlainFileSize(std::FILE* stream) {
  struct stat info {};
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

bool StreamIsFolder(std::FILE* stream) {
  struct stat info {};
  return fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode);
}

NodeKind StreamNodeKind(std::FILE* stream) {
  struct stat info {};
  if (fstat(fileno(stream), &info) != 0)
    return NodeKind::kOther;
  return KindOfMode(info.st_mode);
}

std::FILE* OpenFileStream(const std::string& path, const char* mode) {
  if (mode[0] != 'r' || std::strchr(mode, '+') != nullptr)
    return std::fopen(path.c_str(), mode);
  // A FIFO with no writer would hold a plain open up for ever: opened without waiting, it is
  // then refused by what the reader finds it is.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0)
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* stream = fdopen(fd, mode);
  if (!stream) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

std::FILE* CreateNewFileStream(const std::string& path, int& error) {
  // O_EXCL fails on anything at the name, a link or a dangling link included.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "w");
  if (!file) {
    error = errno;
    close(fd);
  }
  return file;
}

std::FILE* OpenMemoryStream(const uint8_t* data, size_t size) {
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

std::FILE* OpenTemporaryStream() {
  // In $TMPDIR as the user set it (tmpfile() takes /tmp whatever it says), with no name from the
  // start where the system allows that.
  const char* folder = std::getenv("TMPDIR");
  const std::string dir = folder && *folder ? folder : "/tmp";
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string name = dir + "/tamblo-voice-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
      unlink(name.c_str());
  }
  if (fd < 0)
    return nullptr;
  std::FILE* stream = fdopen(fd, "w+b");
  if (!stream) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}
