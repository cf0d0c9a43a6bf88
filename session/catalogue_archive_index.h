// The archive's index over the library's catalogue: a dump received again is known by any file
// of the library that holds the same bytes, and every dump the archive puts in place is
// catalogued as archived.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "session/archive_index.h"

class Catalogue;

// `catalogue` outlives the index. `now` gives the time an entry is added (seconds since 1970);
// `added` is told of each file catalogued (a window's table grows with it). `alsoHeld`, when
// given, is asked what the catalogue does not know (the archive folder's own files, catalogued
// or not) and told of every file added.
std::unique_ptr<ArchiveIndex> MakeCatalogueArchiveIndex(
    Catalogue& catalogue, std::function<int64_t()> now,
    std::function<void(const std::string& path)> added = {},
    std::unique_ptr<ArchiveIndex> alsoHeld = nullptr);
