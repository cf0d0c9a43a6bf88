#include "library/catalogue.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "library/catalogue_schema.h"
#include "library/sqlite_statement.h"
#include "platform/files/utf8_path.h"

namespace {

// How long a write waits for another tamblo's write to end before it is refused.
constexpr int kBusyWaitMs = 2000;

constexpr const char* kEntryColumns =
    "id, path, size, mtime_ns, sha256, kind, old_style, voice_name, rate, frames, seconds, "
    "blocks, added, origin, state, damage, note";

LibraryEntry ReadEntry(const SqliteStatement& row) {
  LibraryEntry e;
  e.id = row.Int(0);
  e.path = row.Text(1);
  e.size = static_cast<uint64_t>(row.Int(2));
  e.mtimeNs = row.Int(3);
  e.sha256 = row.Text(4);
  e.kind = row.Text(5);
  e.oldStyle = row.Int(6) != 0;
  e.voiceName = row.Text(7);
  e.rate = static_cast<int32_t>(row.Int(8));
  e.frames = static_cast<uint32_t>(row.Int(9));
  e.seconds = row.Real(10);
  e.blocks = static_cast<uint32_t>(row.Int(11));
  e.added = row.Int(12);
  e.origin = row.Text(13);
  e.state = row.Text(14);
  e.damage = row.Text(15);
  e.note = row.Text(16);
  return e;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

std::string FoldAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The search column of one entry made again from what it holds (SQLite's lower() folds ASCII
// letters only, as the search rule does).
constexpr const char* kRefreshSearchText =
    "UPDATE files SET search_text = lower(voice_name || char(10) || file_name || char(10) ||"
    " note || char(10) || coalesce((SELECT group_concat(tag, char(10)) FROM tags"
    " WHERE file_id = ?1), '')) WHERE id = ?1";

}  // namespace

struct Catalogue::Db {
  sqlite3* handle = nullptr;
  // The statements a scan runs for every file, prepared once, by their text.
  std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> kept;
  ~Db() {
    kept.clear();
    sqlite3_close_v2(handle);
  }
  SqliteStatement& Kept(const char* sql) {
    std::unique_ptr<SqliteStatement>& statement = kept[sql];
    if (!statement)
      statement = std::make_unique<SqliteStatement>(handle, sql);
    statement->Reset();
    return *statement;
  }

  CatalogueResult Failure(const std::string& path, int rc) const {
    CatalogueResult r;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      r.status = CatalogueStatus::kLocked;
      r.text = "The library " + Quoted(path) +
               " is being changed by another tamblo. Try again when it is done.";
    } else if (rc == SQLITE_READONLY) {
      r.status = CatalogueStatus::kReadOnly;
      r.text = "The library " + Quoted(path) + " cannot be written (it is read-only).";
    } else if (rc == SQLITE_NOTADB) {
      r.status = CatalogueStatus::kNotLibrary;
      r.text = "The library " + Quoted(path) +
               " is not a tamblo library; it was left as it is. Give another file with "
               "--library.";
    } else {
      r.status = CatalogueStatus::kFailed;
      r.text = "The library " + Quoted(path) + " could not be used: " + sqlite3_errstr(rc) +
               (handle ? std::string(" (") + sqlite3_errmsg(handle) + ")" : "") + ".";
    }
    return r;
  }
};

Catalogue::Catalogue(std::string path, std::unique_ptr<Db> db)
    : m_db(std::move(db)), m_path(std::move(path)) {}
Catalogue::~Catalogue() = default;

std::unique_ptr<Catalogue> Catalogue::Open(const std::string& path, CatalogueAccess access,
                                           CatalogueResult& result) {
  result = CatalogueResult{};
  auto db = std::make_unique<Db>();
  std::error_code ec;
  const bool exists = std::filesystem::exists(Utf8Path(path), ec);
  if (exists && !LooksLikeSqliteFile(path)) {
    result = db->Failure(path, SQLITE_NOTADB);
    return nullptr;
  }
  // A file marked read-only stays so, even for a user whom the system would let write it.
  if (exists && access == CatalogueAccess::kWrite) {
    using std::filesystem::perms;
    const perms mode = std::filesystem::status(Utf8Path(path), ec).permissions();
    if (!ec &&
        (mode & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none) {
      result = db->Failure(path, SQLITE_READONLY);
      return nullptr;
    }
  }
  int flags = SQLITE_OPEN_FULLMUTEX;
  std::string target = path;
  if (access == CatalogueAccess::kRead) {
    // Nothing to read yet: an empty catalogue in memory, and no file made for a look.
    if (!exists)
      target = ":memory:";
    flags |= exists ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  } else {
    const std::filesystem::path folder = Utf8Path(path).parent_path();
    if (!folder.empty())
      std::filesystem::create_directories(folder, ec);
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  }
  int rc = sqlite3_open_v2(target.c_str(), &db->handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    result = db->Failure(path, rc);
    if (rc == SQLITE_CANTOPEN) {
      result.status = CatalogueStatus::kCantOpen;
      result.text = "The library " + Quoted(path) + " could not be opened.";
    }
    return nullptr;
  }
  sqlite3_busy_timeout(db->handle, kBusyWaitMs);
  // A look reads the file through the system's cache in place; a writer's memory stays small.
  if (access == CatalogueAccess::kRead)
    sqlite3_exec(db->handle, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
  // A small page cache: a scan's memory stays the same for a large catalogue as for a small one.
  sqlite3_exec(db->handle, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -512", nullptr, nullptr,
               nullptr);
  if (access == CatalogueAccess::kWrite && sqlite3_db_readonly(db->handle, "main") == 1) {
    result = db->Failure(path, SQLITE_READONLY);
    return nullptr;
  }

  // What the file is: ours (application id and version), empty (new), or something else.
  int64_t appId = 0, version = 0, tables = 0;
  {
    SqliteStatement q(db->handle, "PRAGMA application_id");
    if ((rc = q.Step()) != SQLITE_ROW) {
      result = db->Failure(path, rc);
      return nullptr;
    }
    appId = q.Int(0);
  }
  {
    SqliteStatement q(db->handle, "PRAGMA user_version");
    if (q.Step() == SQLITE_ROW)
      version = q.Int(0);
  }
  {
    SqliteStatement q(db->handle, "SELECT count(*) FROM sqlite_schema");
    if (q.Step() == SQLITE_ROW)
      tables = q.Int(0);
  }
  if (tables == 0 && appId == 0 && version == 0) {
    rc = CreateCatalogueTables(db->handle);
    if (rc != SQLITE_OK) {
      result = db->Failure(path, rc);
      return nullptr;
    }
  } else if (appId != kCatalogueApplicationId) {
    result = db->Failure(path, SQLITE_NOTADB);
    return nullptr;
  } else if (version > kSchemaVersion) {
    result.status = CatalogueStatus::kNewerVersion;
    result.text = "The library " + Quoted(path) + " was made by a newer tamblo (its version " +
                  std::to_string(version) + ", this one reads " + std::to_string(kSchemaVersion) +
                  "); it was left as it is.";
    return nullptr;
  }
  if (access == CatalogueAccess::kWrite) {
    // Another tamblo in the middle of its writes is told now, not after a scan's reading.
    rc = sqlite3_exec(db->handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      result = db->Failure(path, rc);
      return nullptr;
    }
    sqlite3_exec(db->handle, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return std::unique_ptr<Catalogue>(new Catalogue(path, std::move(db)));
}

namespace {

// The tags of every entry in one query, rather than one query an entry.
void ReadTags(sqlite3* db, std::vector<LibraryEntry>& entries) {
  if (entries.empty())
    return;
  // A few entries ask for their own tags; many read the whole table once.
  if (entries.size() <= 16) {
    SqliteStatement q(db, "SELECT tag FROM tags WHERE file_id = ? ORDER BY tag");
    for (LibraryEntry& e : entries) {
      q.Reset();
      q.Bind(1, e.id);
      while (q.Step() == SQLITE_ROW)
        e.tags.push_back(q.Text(0));
    }
    return;
  }
  std::unordered_map<int64_t, LibraryEntry*> byId;
  for (LibraryEntry& e : entries)
    byId.emplace(e.id, &e);
  SqliteStatement q(db, "SELECT file_id, tag FROM tags ORDER BY file_id, tag");
  while (q.Step() == SQLITE_ROW)
    if (auto it = byId.find(q.Int(0)); it != byId.end())
      it->second->tags.push_back(q.Text(1));
}

std::vector<LibraryEntry> Rows(SqliteStatement& q, sqlite3* db) {
  std::vector<LibraryEntry> entries;
  while (q.Step() == SQLITE_ROW)
    entries.push_back(ReadEntry(q));
  ReadTags(db, entries);
  return entries;
}

}  // namespace

std::vector<LibraryEntry> Catalogue::All(CatalogueResult& result) {
  result = CatalogueResult{};
  SqliteStatement q(m_db->handle,
                    (std::string("SELECT ") + kEntryColumns + " FROM files ORDER BY path").c_str());
  return Rows(q, m_db->handle);
}

std::vector<LibraryEntry> Catalogue::Find(const CatalogueQuery& query, CatalogueResult& result) {
  result = CatalogueResult{};
  // One statement for every query: an empty field matches everything.
  static const std::string sql =
      std::string("SELECT ") + kEntryColumns +
      " FROM files f WHERE (?1 = '' OR instr(search_text, ?1) > 0)"
      " AND (?2 = '' OR kind = ?2)"
      " AND (?3 = '' OR EXISTS (SELECT 1 FROM tags t WHERE t.file_id = f.id AND t.tag = ?3))"
      // The table in its own order, then the few found sorted: not the whole index of paths,
      // each leading to its row elsewhere in the file.
      " ORDER BY +path";
  SqliteStatement& q = m_db->Kept(sql.c_str());
  q.Bind(1, FoldAscii(query.text)).Bind(2, query.kind).Bind(3, query.tag);
  std::vector<LibraryEntry> found = Rows(q, m_db->handle);
  q.Reset();
  return found;
}

std::optional<LibraryEntry> Catalogue::FindByPath(const std::string& path,
                                                  CatalogueResult& result) {
  result = CatalogueResult{};
  SqliteStatement q(
      m_db->handle,
      (std::string("SELECT ") + kEntryColumns + " FROM files WHERE path = ?").c_str());
  q.BindBlob(1, path);
  std::vector<LibraryEntry> rows = Rows(q, m_db->handle);
  if (rows.empty())
    return std::nullopt;
  return rows.front();
}

std::vector<LibraryEntry> Catalogue::FindByHash(const std::string& sha256,
                                                CatalogueResult& result) {
  result = CatalogueResult{};
  static const std::string sql =
      std::string("SELECT ") + kEntryColumns + " FROM files WHERE sha256 = ? ORDER BY path";
  SqliteStatement& q = m_db->Kept(sql.c_str());
  q.Bind(1, sha256);
  std::vector<LibraryEntry> rows = Rows(q, m_db->handle);
  q.Reset();
  return rows;
}

CatalogueResult Catalogue::EachBelow(const std::string& folder,
                                     const std::function<void(const Seen&)>& each) {
  // A prefix compared as bytes: substr() of a blob is bytes, and no LIKE wildcard is involved.
  SqliteStatement q(m_db->handle,
                    "SELECT id, path, size, mtime_ns, state FROM files"
                    " WHERE substr(path, 1, length(?1)) = ?1");
  q.BindBlob(1, folder);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW)
    each(Seen{q.Int(0), q.Text(1), static_cast<uint64_t>(q.Int(2)), q.Int(3), q.Text(4)});
  return rc == SQLITE_DONE ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

std::optional<Catalogue::Seen> Catalogue::SeenAt(const std::string& path) {
  SqliteStatement& q =
      m_db->Kept("SELECT id, path, size, mtime_ns, state FROM files WHERE path = ?1");
  q.BindBlob(1, path);
  if (q.Step() != SQLITE_ROW)
    return std::nullopt;
  Seen seen{q.Int(0), q.Text(1), static_cast<uint64_t>(q.Int(2)), q.Int(3), q.Text(4)};
  // A statement left on a row would keep the file read-locked for every other tamblo.
  q.Reset();
  return seen;
}

CatalogueResult Catalogue::Begin() {
  const int rc = sqlite3_exec(m_db->handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

CatalogueResult Catalogue::Commit() {
  const int rc = sqlite3_exec(m_db->handle, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Rollback();
    return m_db->Failure(m_path, rc);
  }
  return CatalogueResult{};
}

void Catalogue::Rollback() {
  if (!sqlite3_get_autocommit(m_db->handle))
    sqlite3_exec(m_db->handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {

int BindFacts(SqliteStatement& q, const LibraryEntry& e) {
  q.BindBlob(1, e.path)
      .Bind(2, static_cast<int64_t>(e.size))
      .Bind(3, e.mtimeNs)
      .Bind(4, e.sha256)
      .Bind(5, e.kind)
      .Bind(6, int64_t{e.oldStyle})
      .Bind(7, e.voiceName)
      .Bind(8, int64_t{e.rate})
      .Bind(9, int64_t{e.frames})
      .Bind(10, e.seconds)
      .Bind(11, int64_t{e.blocks})
      .Bind(12, e.state)
      .Bind(13, e.damage)
      .Bind(14, e.FileName());
  return 15;
}

}  // namespace

CatalogueResult Catalogue::Put(LibraryEntry& entry) {
  int rc;
  if (entry.id == 0) {
    SqliteStatement& q = m_db->Kept(
        "INSERT INTO files (path, size, mtime_ns, sha256, kind, old_style,"
        " voice_name, rate, frames, seconds, blocks, state, damage, file_name, added,"
        " origin, note) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,"
        " ?13, ?14, ?15, ?16, ?17)");
    const int next = BindFacts(q, entry);
    q.Bind(next, entry.added).Bind(next + 1, entry.origin).Bind(next + 2, entry.note);
    rc = q.Step();
    if (rc == SQLITE_DONE) {
      entry.id = sqlite3_last_insert_rowid(m_db->handle);
      for (const std::string& tag : entry.tags)
        if (CatalogueResult r = AddTag(entry.id, tag); !r.Ok())
          return r;
    }
  } else {
    SqliteStatement& q = m_db->Kept(
        "UPDATE files SET path = ?1, size = ?2, mtime_ns = ?3, sha256 = ?4,"
        " kind = ?5, old_style = ?6, voice_name = ?7, rate = ?8, frames = ?9,"
        " seconds = ?10, blocks = ?11, state = ?12, damage = ?13, file_name = ?14"
        " WHERE id = ?15");
    q.Bind(BindFacts(q, entry), entry.id);
    rc = q.Step();
  }
  if (rc == SQLITE_DONE)
    rc = RefreshSearchText(entry.id);
  return rc == SQLITE_DONE ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

int Catalogue::RefreshSearchText(int64_t id) {
  SqliteStatement& q = m_db->Kept(kRefreshSearchText);
  q.Bind(1, id);
  return q.Step();
}

CatalogueResult Catalogue::SetState(int64_t id, const std::string& state) {
  SqliteStatement q(m_db->handle, "UPDATE files SET state = ?1 WHERE id = ?2");
  q.Bind(1, state).Bind(2, id);
  const int rc = q.Step();
  return rc == SQLITE_DONE ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

CatalogueResult Catalogue::SetNote(int64_t id, const std::string& note) {
  SqliteStatement q(m_db->handle, "UPDATE files SET note = ?1 WHERE id = ?2");
  q.Bind(1, note).Bind(2, id);
  int rc = q.Step();
  if (rc == SQLITE_DONE)
    rc = RefreshSearchText(id);
  return rc == SQLITE_DONE ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

CatalogueResult Catalogue::AddTag(int64_t id, const std::string& tag) {
  SqliteStatement q(m_db->handle, "INSERT OR IGNORE INTO tags (file_id, tag) VALUES (?1, ?2)");
  q.Bind(1, id).Bind(2, tag);
  int rc = q.Step();
  if (rc == SQLITE_DONE)
    rc = RefreshSearchText(id);
  return rc == SQLITE_DONE ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

CatalogueResult Catalogue::RemoveTag(int64_t id, const std::string& tag) {
  SqliteStatement q(m_db->handle, "DELETE FROM tags WHERE file_id = ?1 AND tag = ?2");
  q.Bind(1, id).Bind(2, tag);
  int rc = q.Step();
  if (rc == SQLITE_DONE)
    rc = RefreshSearchText(id);
  return rc == SQLITE_DONE ? CatalogueResult{} : m_db->Failure(m_path, rc);
}

uint64_t Catalogue::ChangeCount() {
  SqliteStatement q(m_db->handle, "PRAGMA data_version");
  const uint64_t others = q.Step() == SQLITE_ROW ? static_cast<uint64_t>(q.Int(0)) : 0;
  return (others << 32) + static_cast<uint64_t>(sqlite3_total_changes64(m_db->handle));
}
