#include "library/catalogue_schema.h"

#include <cstdio>
#include <cstring>

#include "platform/files/system_file.h"

bool LooksLikeSqliteFile(const std::string& path) {
  std::FILE* file = OpenFileStream(path, "rb");
  if (!file)
    return true;  // SQLite says why it cannot be opened
  char header[16] = {};
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return got == 0 || (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

int CreateCatalogueTables(sqlite3* db) {
  // Sizes and times are integers, the path a blob of the name's bytes; tags go case-insensitive,
  // as searches do.
  static const char* const kSql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE files ("
      "  id INTEGER PRIMARY KEY,"
      "  path BLOB NOT NULL UNIQUE,"
      "  file_name TEXT NOT NULL,"
      "  size INTEGER NOT NULL,"
      "  mtime_ns INTEGER NOT NULL,"
      "  sha256 TEXT NOT NULL,"
      "  kind TEXT NOT NULL,"
      "  old_style INTEGER NOT NULL,"
      "  voice_name TEXT NOT NULL,"
      "  rate INTEGER NOT NULL,"
      "  frames INTEGER NOT NULL,"
      "  seconds REAL NOT NULL,"
      "  blocks INTEGER NOT NULL,"
      "  added INTEGER NOT NULL,"
      "  origin TEXT NOT NULL,"
      "  state TEXT NOT NULL,"
      "  damage TEXT NOT NULL,"
      "  note TEXT NOT NULL DEFAULT '',"
      // What a search looks in (voice name, file name, note, tags), ASCII letters in lower case,
      // kept up to date on every write so that a search reads one column a row.
      "  search_text TEXT NOT NULL DEFAULT '');"
      "CREATE INDEX files_by_hash ON files (sha256);"
      "CREATE TABLE tags ("
      "  file_id INTEGER NOT NULL REFERENCES files (id) ON DELETE CASCADE,"
      "  tag TEXT NOT NULL COLLATE NOCASE,"
      "  PRIMARY KEY (file_id, tag));"
      "CREATE INDEX tags_by_tag ON tags (tag);"
      "PRAGMA application_id = 1180315980;"
      "PRAGMA user_version = 1;"
      "COMMIT;";
  static_assert(kCatalogueApplicationId == 1180315980);
  const int rc = sqlite3_exec(db, kSql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}
