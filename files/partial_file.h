// The file a received dump is written into until the transfer has ended well: NAME.partial beside
// NAME, opened without following a link and only if it is a plain file that holds nothing an
// earlier transfer left, locked for as long as the transfer writes it, and renamed over NAME at
// the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/system_file.h"

class PartialFile {
 public:
  enum class OpenResult {
    kOpened,
    kBusy,    // another transfer holds the lock on Path()
    kFailed,  // Error() says why
  };

  PartialFile() = default;
  // Writes out what is still collected, then closes. A partial file that this object created and
  // never wrote to is removed; one that held an earlier transfer's bytes and got none of this
  // one's stays as it was.
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Opens the partial file for `finalPath`: PartialNameOf(finalPath) unless something other than
  // an empty plain file is there (a link, a second name of another file, a folder, a pipe, or what
  // an earlier transfer received and kept), then the first of the other names beside it that is
  // free or an empty plain file. Nothing in it changes before the first Write.
  OpenResult Open(const std::string& finalPath);

  // The partial file opened (or found busy).
  const std::string& Path() const { return m_path; }
  // The name passed over because something other than a plain file is there; empty when none.
  const std::string& PassedOver() const { return m_passedOver; }
  // The name passed over because it holds what an earlier transfer kept; empty when none.
  const std::string& KeptOver() const { return m_keptOver; }

  // With write-behind, writes are collected and go out in large pieces, and the rename waits for
  // no disk, nor is the folder synced after it (a file-to-file convert, which waits for nothing
  // and can be run again); without it, the bytes are in the file when Write returns, so a kill of
  // any kind leaves them there. The first Write empties what an earlier transfer left.
  void SetWriteBehind(bool on);
  [[nodiscard]] bool Write(const uint8_t* data, size_t size);

  // Writes over `size` bytes already written, from `offset` on: a header whose sizes are known
  // only once everything after it is written.
  [[nodiscard]] bool Overwrite(uint64_t offset, const uint8_t* data, size_t size);

  // A run ended by a signal before it could end by itself removes the partial file (true: a
  // convert's or a picture's, made again from its input) or keeps what it holds (false, the
  // default: what a Get received). Either way an empty one this object made goes.
  void SetRemovedWhenStopped(bool on);

  // Whether PutInPlace may replace a file at the final name: the user allowed it (a Yes, or
  // --force). Only a regular file or a link is ever replaced; never without this.
  void SetMayReplace(bool on) { m_mayReplace = on; }

  // Writes out what is collected, syncs the data when it replaces a file, renames the partial
  // file to `finalPath` and, without write-behind, writes the rename through and syncs the folder
  // (Placing in system_file.h). The name is taken only if it is free at the moment of the rename,
  // unless replacing was allowed and a regular file or a link is there; otherwise the file takes
  // the first free FreeFinalNameOf(finalPath, n) instead (PlacedPath() says which). False when a
  // step failed; the partial file then stays where it is.
  [[nodiscard]] bool PutInPlace(const std::string& finalPath);
  // Where PutInPlace put the file: `finalPath`, or the free name taken instead.
  const std::string& PlacedPath() const { return m_placedPath; }

  // The system's error number of the step that failed.
  int Error() const { return m_error; }
  // The partial file that stays on disk, holding what this transfer wrote, if the object were
  // destroyed now; empty when there is none.
  std::string KeptPath() const;

 private:
  [[nodiscard]] bool WriteOut(const uint8_t* data, size_t size);
  [[nodiscard]] bool FlushCollected();
  // Empties what an earlier transfer left in the file.
  [[nodiscard]] bool Empty();
  bool Fail(int error);

  SystemFile m_file = kNoSystemFile;
  std::string m_path;
  std::string m_passedOver;
  std::string m_keptOver;
  bool m_created = false;  // nothing was at Path() before this object opened it
  bool m_emptied = false;  // the first Write has emptied the file
  bool m_placed = false;
  uint64_t m_written = 0;  // bytes this object has given to the file or collected
  bool m_writeBehind = false;
  bool m_mayReplace = false;
  bool m_removedWhenStopped = false;
  int m_inProgressId = -1;  // as remembered for a forced stop (files_in_progress.h)
  std::string m_placedPath;
  std::unique_ptr<uint8_t[]> m_collectBuffer;
  uint8_t* m_collected = nullptr;  // page-aligned within m_collectBuffer
  size_t m_collectedSize = 0;
  int m_error = 0;
};
