// What an archive knows of the files it already holds, so that a dump received again is not
// written twice: a file found by the hash of its bytes, and each file the archive adds. The
// folder's own implementation hashes the dump files in it; a catalogue can stand in its place.
#pragma once

#include <memory>
#include <string>

#include "files/sha256.h"

class ArchiveIndex {
 public:
  virtual ~ArchiveIndex() = default;

  // The path of a file whose bytes hash to `hash`, one that is there now; empty when none is.
  virtual std::string FindByHash(const Sha256Digest& hash) = 0;
  // The archive has just put a received dump in place at `path` (its bytes hash to `hash`).
  // False with a line for the user in `error` when it could not be recorded; the file stays.
  virtual bool Add(const std::string& path, const Sha256Digest& hash, std::string& error) = 0;
};

// The dump files (.fzf, .fzv, .fzb, .fze) directly in `folder`, hashed when first asked about
// and then kept up to date by Add.
std::unique_ptr<ArchiveIndex> MakeFolderArchiveIndex(const std::string& folder);
