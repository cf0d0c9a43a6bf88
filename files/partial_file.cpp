#include "files/partial_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "files/file_naming.h"
#include "files/path_checks.h"

namespace {

// Names tried beside NAME.partial when something other than a plain file is there.
constexpr int kOtherNames = 99;
// Times one name is tried again when the transfer that held it renamed or removed it meanwhile.
constexpr int kAttemptsPerName = 8;
// A file-to-file convert writes in whole pieces of this size, from a page-aligned buffer at
// page-aligned places in the file: the system copies unaligned pieces at a fraction of the speed.
constexpr size_t kCollectSize = 256 * 1024;
constexpr size_t kPageSize = 4096;

// Writes all `size` bytes, at `offset` when one is given and at the file's position otherwise,
// going on after a short write or a signal. 0, or the errno of the write that failed.
int WriteAll(int fd, const uint8_t* data, size_t size, std::optional<uint64_t> offset) {
  while (size > 0) {
    const ssize_t n =
        offset ? ::pwrite(fd, data, size, static_cast<off_t>(*offset)) : ::write(fd, data, size);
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

enum class Attempt { kOpened, kNotPlain, kKept, kBusy, kMoved, kFailed };

struct Opened {
  Attempt attempt = Attempt::kFailed;
  int fd = -1;
  bool created = false;
  int error = 0;
};

Opened TryOpen(const std::string& path) {
  Opened o;
  struct stat before {};
  const bool existed = lstat(path.c_str(), &before) == 0;
  if (!existed && errno != ENOENT) {
    o.error = errno;
    return o;
  }
  // A second name of another file (a hard link) would be written through like a symbolic one.
  if (existed && (!S_ISREG(before.st_mode) || before.st_nlink > 1)) {
    o.attempt = Attempt::kNotPlain;
    return o;
  }
  // Not emptied here: a transfer that holds the file must not lose it to one that is refused.
  // O_NONBLOCK so that a pipe put there since the look above cannot hold the open up.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A link, a folder or a pipe without a reader put there since the look above.
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO) {
      o.attempt = Attempt::kNotPlain;
      return o;
    }
    o.error = errno;
    return o;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
    close(fd);
    o.attempt = Attempt::kNotPlain;
    return o;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      o.attempt = Attempt::kBusy;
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
    o.attempt = Attempt::kMoved;
    return o;
  }
  // What an earlier transfer received and left is the user's: the program said it was kept.
  if (now.st_size > 0) {
    close(fd);
    o.attempt = Attempt::kKept;
    return o;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    o.error = errno;
    close(fd);
    return o;
  }
  o.attempt = Attempt::kOpened;
  o.fd = fd;
  o.created = !existed;
  return o;
}

std::string FolderOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  if (start == 0)
    return ".";
  return start == 1 ? "/" : path.substr(0, start - 1);
}

// So that the rename itself survives a crash. A file system that cannot sync a folder says
// EINVAL; there is nothing more to do there.
int SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  return error;
}

}  // namespace

PartialFile::~PartialFile() {
  if (m_fd < 0)
    return;
  // A failed write here has nothing more to tell: what did go out stays.
  FlushCollected();
  if (!m_placed && m_created && m_written == 0)
    unlink(m_path.c_str());
  close(m_fd);
}

PartialFile::OpenResult PartialFile::Open(const std::string& finalPath) {
  m_passedOver.clear();
  m_keptOver.clear();
  for (int n = 0; n <= kOtherNames; ++n) {
    m_path = n == 0 ? PartialNameOf(finalPath) : OtherPartialNameOf(finalPath, n);
    Opened o;
    for (int attempt = 0; attempt < kAttemptsPerName; ++attempt) {
      o = TryOpen(m_path);
      if (o.attempt != Attempt::kMoved)
        break;
    }
    switch (o.attempt) {
      case Attempt::kOpened:
        m_fd = o.fd;
        m_created = o.created;
        return OpenResult::kOpened;
      case Attempt::kBusy:
        return OpenResult::kBusy;
      case Attempt::kNotPlain:
        if (m_passedOver.empty())
          m_passedOver = m_path;
        continue;
      case Attempt::kKept:
        if (m_keptOver.empty())
          m_keptOver = m_path;
        continue;
      case Attempt::kMoved:
        Fail(EAGAIN);
        return OpenResult::kFailed;
      case Attempt::kFailed:
        Fail(o.error);
        return OpenResult::kFailed;
    }
  }
  Fail(EEXIST);
  return OpenResult::kFailed;
}

void PartialFile::SetWriteBehind(bool on) {
  if (!on)
    FlushCollected();
  m_writeBehind = on;
  if (on && !m_collectBuffer) {
    m_collectBuffer = std::make_unique<uint8_t[]>(kCollectSize + kPageSize);
    const auto address = reinterpret_cast<uintptr_t>(m_collectBuffer.get());
    m_collected = m_collectBuffer.get() + (kPageSize - address % kPageSize) % kPageSize;
  }
}

bool PartialFile::Write(const uint8_t* data, size_t size) {
  if (m_fd < 0)
    return Fail(EBADF);
  if (!m_emptied && !Empty())
    return false;
  m_written += size;
  if (!m_writeBehind)
    return WriteOut(data, size);
  while (size > 0) {
    const size_t piece = std::min(size, kCollectSize - m_collectedSize);
    std::memcpy(m_collected + m_collectedSize, data, piece);
    m_collectedSize += piece;
    data += piece;
    size -= piece;
    if (m_collectedSize == kCollectSize && !FlushCollected())
      return false;
  }
  return true;
}

bool PartialFile::Overwrite(uint64_t offset, const uint8_t* data, size_t size) {
  if (m_fd < 0)
    return Fail(EBADF);
  if (!m_emptied || offset + size > m_written)
    return Fail(EINVAL);
  if (!FlushCollected())
    return false;
  const int error = WriteAll(m_fd, data, size, offset);
  return error == 0 || Fail(error);
}

bool PartialFile::PutInPlace(const std::string& finalPath) {
  if (m_fd < 0)
    return Fail(EBADF);
  if (!FlushCollected())
    return false;
  // A dump of no blocks replaces a leftover with an empty file all the same.
  if (!m_emptied && !Empty())
    return false;
  // Replacing a file: the data first, so that a crash cannot leave a renamed but empty file.
  if (PathExists(finalPath) && fsync(m_fd) != 0)
    return Fail(errno);
  if (std::rename(m_path.c_str(), finalPath.c_str()) != 0)
    return Fail(errno);
  m_placed = true;
  // A convert can be run again from its input; what a Get received cannot be had again.
  const int synced = m_writeBehind ? 0 : SyncFolder(FolderOf(finalPath));
  const int fd = m_fd;
  m_fd = -1;
  // Closing lets go of the lock; the file has its final name by now.
  if (close(fd) != 0)
    return Fail(errno);
  return synced == 0 || Fail(synced);
}

std::string PartialFile::KeptPath() const {
  return m_fd >= 0 && !m_placed && m_written > 0 ? m_path : std::string();
}

bool PartialFile::WriteOut(const uint8_t* data, size_t size) {
  const int error = WriteAll(m_fd, data, size, std::nullopt);
  return error == 0 || Fail(error);
}

bool PartialFile::Empty() {
  // A file that is empty already is left alone: some file systems treat a truncated file as one
  // being replaced and write it out at close, which a new file has no need of.
  struct stat st {};
  if (fstat(m_fd, &st) != 0)
    return Fail(errno);
  if (st.st_size != 0 && ftruncate(m_fd, 0) != 0)
    return Fail(errno);
  m_emptied = true;
  return true;
}

bool PartialFile::FlushCollected() {
  if (m_collectedSize == 0)
    return true;
  const bool ok = WriteOut(m_collected, m_collectedSize);
  m_collectedSize = 0;
  return ok;
}

bool PartialFile::Fail(int error) {
  m_error = error;
  return false;
}
