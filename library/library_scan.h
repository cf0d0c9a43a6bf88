// Adding files to the catalogue: a scan of folders (new files read, changed ones read again,
// unchanged ones by size and time left alone, gone ones marked missing, moved ones found again by
// their content), and one file at a time for the archive and a window's drop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/catalogue.h"

struct ScanCounts {
  size_t seen = 0;  // dump and WAV files met
  size_t added = 0;
  size_t updated = 0;  // changed since the last scan, read again
  size_t moved = 0;    // a missing entry found again at a new path
  size_t unchanged = 0;
  size_t missing = 0;  // newly marked missing
  size_t damaged = 0;  // among those read
  size_t unreadable = 0;
};

// A line a scan has to say about one file or folder (a damaged file, one that could not be read).
using ScanNote = std::function<void(const std::string& path, const std::string& text)>;

// Scans each folder (or file) given. `now` is the time entries are added at (seconds since
// 1970). Stops at the first catalogue failure.
CatalogueResult ScanFolders(Catalogue& catalogue, const std::vector<std::string>& folders,
                            int64_t now, ScanCounts& counts, const ScanNote& note);

// Adds one file (or reads it again when it is catalogued), with `origin`. The entry as stored
// in `entry`. A file that cannot be read gives kFailed with the reason.
CatalogueResult AddFileToCatalogue(Catalogue& catalogue, const std::string& path,
                                   const std::string& origin, int64_t now, LibraryEntry& entry);
