// What the catalogue knows of one file, read from the file in one pass: its size and time, the
// SHA-256 of its bytes, and what it holds (kind, style, voice name, rate, length, blocks). A file
// the program would refuse is described as damaged, with the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/library_entry.h"

// The extensions a scan catalogues, in any case: the dump files and WAV files.
bool IsLibraryFileName(const std::string& path);

struct FileStamp {
  uint64_t size = 0;
  int64_t mtimeNs = 0;
};
// False when nothing plain is at the path.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

// Fills the facts of `entry` (not its id, origin, added, tags or note). False, with the reason in
// `error`, when the file could not be read at all; a file read and refused is true, damaged.
// `buffer` is reused from file to file.
bool ReadFileFacts(const std::string& path, LibraryEntry& entry, std::vector<uint8_t>& buffer,
                   std::string& error);
