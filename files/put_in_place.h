// Puts a completely written file in the place of its final name, so that a file of that name is
// only ever replaced by a whole new one.
#pragma once

#include <cstdio>
#include <string>

// Flushes and closes `file` (written as `partialPath`) and renames it to `finalPath`. When it
// replaces an existing file the data is synced first, so that a crash cannot leave a renamed but
// empty file. Closes `file` whatever happens; false when any step failed, and then the partial
// file stays where it is.
bool PutInPlace(std::FILE* file, const std::string& partialPath, const std::string& finalPath);

// True when something of that name exists (a dangling link included).
bool PathExists(const std::string& path);
