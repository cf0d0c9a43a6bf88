// The catalogue's tables, made in a new file, and the checks that a file is one of ours.
#pragma once

#include <sqlite3.h>

#include <string>

// Marks the file as a tamblo catalogue (PRAGMA application_id): "FZ1L".
inline constexpr int kCatalogueApplicationId = 0x465A314C;

// True when the file's first bytes are SQLite's header; a file that is empty is taken as new.
bool LooksLikeSqliteFile(const std::string& path);
// Makes the tables in an empty database, in one transaction.
int CreateCatalogueTables(sqlite3* db);
