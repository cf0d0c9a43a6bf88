// The catalogue of the library: one SQLite file of entries (library_entry.h) and their tags. Every
// value reaches SQL as a bound parameter. A file that is not a catalogue of ours, one made by a
// newer version, one that cannot be written or one that another tamblo is writing is refused
// as it stands and never rewritten.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/library_entry.h"

enum class CatalogueStatus {
  kOk,
  kCantOpen,      // no such folder, or the system would not open the file
  kNotLibrary,    // not an SQLite file, or one of another program
  kNewerVersion,  // made by a newer tamblo
  kReadOnly,      // a write was asked of a file that cannot be written
  kLocked,        // another tamblo is writing it
  kFailed,        // SQLite failed; `detail` says how
};

struct CatalogueResult {
  CatalogueStatus status = CatalogueStatus::kOk;
  std::string text;  // the line a front end shows when status is not kOk
  bool Ok() const { return status == CatalogueStatus::kOk; }
};

enum class CatalogueAccess {
  kRead,   // a missing file reads as an empty catalogue and is not made
  kWrite,  // a missing file (and its folder) is made
};

class Catalogue {
 public:
  // The version of the catalogue's layout this program writes (PRAGMA user_version).
  static constexpr int kSchemaVersion = 1;

  static std::unique_ptr<Catalogue> Open(const std::string& path, CatalogueAccess access,
                                         CatalogueResult& result);
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  const std::string& Path() const { return m_path; }

  // Every entry, or those a query finds, by path. Tags come with them.
  std::vector<LibraryEntry> All(CatalogueResult& result);
  std::vector<LibraryEntry> Find(const CatalogueQuery& query, CatalogueResult& result);
  std::optional<LibraryEntry> FindByPath(const std::string& path, CatalogueResult& result);
  // The entries holding this content (any state).
  std::vector<LibraryEntry> FindByHash(const std::string& sha256, CatalogueResult& result);
  // Size and time of every entry below `folder` (by path prefix), for a scan's quick check.
  struct Seen {
    int64_t id;
    std::string path;
    uint64_t size;
    int64_t mtimeNs;
    std::string state;
  };
  CatalogueResult EachBelow(const std::string& folder,
                            const std::function<void(const Seen&)>& each);
  // The same of one path, by a statement kept from call to call: a scan asks it of every file.
  std::optional<Seen> SeenAt(const std::string& path);

  // Writes come in a transaction: another tamblo that writes meanwhile is refused (kLocked)
  // after a short wait instead of waiting without end.
  CatalogueResult Begin();
  CatalogueResult Commit();
  void Rollback();

  // Adds the entry (its id is set) or, for an id already there, replaces what was read of the
  // file: path, size, time, hash, kind ... state and damage. Origin, added, tags and note are kept.
  CatalogueResult Put(LibraryEntry& entry);
  CatalogueResult SetState(int64_t id, const std::string& state);
  CatalogueResult SetNote(int64_t id, const std::string& note);
  CatalogueResult AddTag(int64_t id, const std::string& tag);
  CatalogueResult RemoveTag(int64_t id, const std::string& tag);

  // Grows whenever anyone (another connection or process included) changed the catalogue: a
  // window refreshes when it moves.
  uint64_t ChangeCount();

 private:
  struct Db;
  Catalogue(std::string path, std::unique_ptr<Db> db);
  // SQLITE_DONE, or SQLite's error.
  int RefreshSearchText(int64_t id);
  std::unique_ptr<Db> m_db;
  std::string m_path;
};
