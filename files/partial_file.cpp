#include "files/partial_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "files/file_naming.h"
#include "files/path_checks.h"
#include "platform/discard_status.h"
#include "platform/files/files_in_progress.h"

namespace {

// Names tried beside NAME.partial when something other than a plain file is there.
constexpr int kOtherNames = 99;
// Free names tried beside the final one when it was taken meanwhile.
constexpr int kFreeFinalNames = 999;
// Times one name is tried again when the transfer that held it renamed or removed it meanwhile.
constexpr int kAttemptsPerName = 8;
// A file-to-file convert writes in whole pieces of this size, from a page-aligned buffer at
// page-aligned places in the file: the system copies unaligned pieces at a fraction of the speed.
constexpr size_t kCollectSize = 256 * 1024;
constexpr size_t kPageSize = 4096;

std::string FolderOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  if (start == 0)
    return ".";
  return start == 1 ? "/" : path.substr(0, start - 1);
}

}  // namespace

PartialFile::~PartialFile() {
  ForgetFileInProgress(m_inProgressId);
  if (m_file == kNoSystemFile)
    return;
  // A failed write here has nothing more to tell: what did go out stays.
  DiscardStatus(FlushCollected());
  if (!m_placed && m_created && m_written == 0)
    RemoveAndClose(m_file, m_path);
  else
    DiscardStatus(CloseLocked(m_file));  // nothing is left to tell about a file let go of
}

PartialFile::OpenResult PartialFile::Open(const std::string& finalPath) {
  m_passedOver.clear();
  m_keptOver.clear();
  for (int n = 0; n <= kOtherNames; ++n) {
    m_path = n == 0 ? PartialNameOf(finalPath) : OtherPartialNameOf(finalPath, n);
    LockedFile o;
    for (int attempt = 0; attempt < kAttemptsPerName; ++attempt) {
      o = OpenLocked(m_path);
      if (o.outcome != LockedOpen::kMoved)
        break;
    }
    switch (o.outcome) {
      case LockedOpen::kOpened:
        m_file = o.file;
        m_created = o.created;
        SetRemovedWhenStopped(m_removedWhenStopped);
        return OpenResult::kOpened;
      case LockedOpen::kBusy:
        return OpenResult::kBusy;
      case LockedOpen::kNotPlain:
        if (m_passedOver.empty())
          m_passedOver = m_path;
        continue;
      case LockedOpen::kKept:
        if (m_keptOver.empty())
          m_keptOver = m_path;
        continue;
      case LockedOpen::kMoved:
        Fail(EAGAIN);
        return OpenResult::kFailed;
      case LockedOpen::kFailed:
        Fail(o.error);
        return OpenResult::kFailed;
    }
  }
  Fail(EEXIST);
  return OpenResult::kFailed;
}

void PartialFile::SetRemovedWhenStopped(bool on) {
  m_removedWhenStopped = on;
  if (m_file == kNoSystemFile)
    return;
  ForgetFileInProgress(m_inProgressId);
  m_inProgressId = RememberFileInProgress(
      m_path, on ? AtForcedStop::kRemove : AtForcedStop::kKeepIfWritten, m_created);
}

void PartialFile::SetWriteBehind(bool on) {
  // Turned off only before anything was collected, when the flush has nothing to write.
  if (!on)
    DiscardStatus(FlushCollected());
  m_writeBehind = on;
  if (on && !m_collectBuffer) {
    m_collectBuffer = std::make_unique<uint8_t[]>(kCollectSize + kPageSize);
    const auto address = reinterpret_cast<uintptr_t>(m_collectBuffer.get());
    m_collected = m_collectBuffer.get() + (kPageSize - address % kPageSize) % kPageSize;
  }
}

bool PartialFile::Write(const uint8_t* data, size_t size) {
  if (m_file == kNoSystemFile)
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
  if (m_file == kNoSystemFile)
    return Fail(EBADF);
  if (!m_emptied || offset + size > m_written)
    return Fail(EINVAL);
  if (!FlushCollected())
    return false;
  const int error = WriteAllTo(m_file, data, size, offset);
  return error == 0 || Fail(error);
}

bool PartialFile::PutInPlace(const std::string& finalPath) {
  if (m_file == kNoSystemFile)
    return Fail(EBADF);
  if (!FlushCollected())
    return false;
  // A dump of no blocks replaces a leftover with an empty file all the same.
  if (!m_emptied && !Empty())
    return false;
  const NodeKind there = NodeKindAt(finalPath);
  const bool replaces = there == NodeKind::kRegularFile || there == NodeKind::kLink;
  // A convert can be run again from its input; what a Get received cannot be had again.
  const Placing placing = m_writeBehind ? Placing::kWriteBehind : Placing::kWrittenThrough;
  const bool takesTheName = m_mayReplace && (replaces || there == NodeKind::kNothing);
  // The data before the name, so that a crash cannot leave a renamed but empty file: where a
  // file is replaced, and wherever what was received cannot be had again.
  if ((takesTheName && replaces) || placing == Placing::kWrittenThrough) {
    if (const int error = SyncFile(m_file); error != 0)
      return Fail(error);
  }
  if (takesTheName) {
    if (const int error = PutFileInPlace(m_file, m_path, finalPath, placing); error != 0)
      return Fail(error);
    m_placedPath = finalPath;
  } else {
    // Taken since it was chosen (another transfer into the same name, say), or something that is
    // never replaced: what was written stays under a free name of its own.
    int error = PutFileInPlaceIfFree(m_file, m_path, finalPath, placing);
    m_placedPath = finalPath;
    for (int n = 1; error == EEXIST && n <= kFreeFinalNames; ++n) {
      m_placedPath = FreeFinalNameOf(finalPath, n);
      error = PutFileInPlaceIfFree(m_file, m_path, m_placedPath, placing);
    }
    if (error != 0) {
      m_placedPath.clear();
      return Fail(error);
    }
  }
  m_placed = true;
  ForgetFileInProgress(m_inProgressId);
  m_inProgressId = -1;
  const int synced = placing == Placing::kWriteBehind ? 0 : SyncFolder(FolderOf(m_placedPath));
  const SystemFile file = m_file;
  m_file = kNoSystemFile;
  // Closing lets go of the lock; the file has its final name by now.
  if (const int error = CloseLocked(file); error != 0)
    return Fail(error);
  return synced == 0 || Fail(synced);
}

std::string PartialFile::KeptPath() const {
  return m_file != kNoSystemFile && !m_placed && m_written > 0 ? m_path : std::string();
}

bool PartialFile::WriteOut(const uint8_t* data, size_t size) {
  const int error = WriteAllTo(m_file, data, size, std::nullopt);
  return error == 0 || Fail(error);
}

bool PartialFile::Empty() {
  if (const int error = EmptyFile(m_file); error != 0)
    return Fail(error);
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
