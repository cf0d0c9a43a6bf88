#include "library/library_scan.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "library/file_facts.h"
#include "library/library_location.h"
#include "platform/files/folder_walk.h"
#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"

namespace {

// Commits as a scan goes, so that a long one keeps what it read when it is stopped.
constexpr size_t kFilesPerCommit = 2000;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

class Scanner {
 public:
  Scanner(Catalogue& catalogue, int64_t now, ScanCounts& counts, const ScanNote& note)
      : m_catalogue(catalogue), m_now(now), m_counts(counts), m_note(note) {}

  // What the catalogue holds below `folder`, kept small (a hash of each path, not the path): most
  // files of a scan are found unchanged here, without a query each.
  CatalogueResult Prefetch(const std::string& folder) {
    m_known.clear();
    CatalogueResult r = m_catalogue.EachBelow(folder, [this](const Catalogue::Seen& seen) {
      m_known.push_back(Known{std::hash<std::string>{}(seen.path), seen.id, seen.size, seen.mtimeNs,
                              seen.state == kStateMissing});
    });
    std::sort(m_known.begin(), m_known.end(),
              [](const Known& a, const Known& b) { return a.pathHash < b.pathHash; });
    return r;
  }

  CatalogueResult File(const std::string& path, const FileStamp& stamp) {
    ++m_counts.seen;
    if (KnownUnchanged(path, stamp)) {
      ++m_counts.unchanged;
      return {};
    }
    const std::optional<Catalogue::Seen> seen = m_catalogue.SeenAt(path);
    if (seen)
      m_met.insert(seen->id);
    if (seen && seen->state != kStateMissing && seen->size == stamp.size &&
        seen->mtimeNs == stamp.mtimeNs) {
      ++m_counts.unchanged;
      return {};
    }
    LibraryEntry entry;
    entry.path = path;
    std::string error;
    if (!ReadFileFacts(path, entry, m_buffer, error)) {
      ++m_counts.unreadable;
      m_note(path, error);
      return {};
    }
    if (entry.state == kStateDamaged) {
      ++m_counts.damaged;
      m_note(path, entry.damage);
    }
    if (seen) {
      entry.id = seen->id;
      ++m_counts.updated;
    } else if (const int64_t movedFrom = MissingWithSameContent(entry.sha256)) {
      entry.id = movedFrom;
      ++m_counts.moved;
    } else {
      entry.added = m_now;
      entry.origin = kOriginFound;
      ++m_counts.added;
    }
    if (CatalogueResult r = m_catalogue.Put(entry); !r.Ok())
      return r;
    m_met.insert(entry.id);
    return CommitNowAndThen();
  }

  // Entries below `folder` whose file is gone are missing.
  CatalogueResult MarkGone(const std::string& folder) {
    std::vector<int64_t> gone;
    CatalogueResult r = m_catalogue.EachBelow(folder, [&](const Catalogue::Seen& seen) {
      // A file met in this scan is there; only the others are looked for.
      FileStamp stamp;
      if (seen.state != kStateMissing && !m_met.contains(seen.id) &&
          !ReadFileStamp(seen.path, stamp))
        gone.push_back(seen.id);
    });
    for (size_t k = 0; r.Ok() && k < gone.size(); ++k)
      r = m_catalogue.SetState(gone[k], kStateMissing);
    m_counts.missing += gone.size();
    return r;
  }

 private:
  struct Known {
    size_t pathHash;
    int64_t id;
    uint64_t size;
    int64_t mtimeNs;
    bool missing;
  };

  // One entry of this path's hash, not missing, of the same size and time. Anything else (a
  // second path of the same hash included) is looked up by its path.
  bool KnownUnchanged(const std::string& path, const FileStamp& stamp) {
    const size_t hash = std::hash<std::string>{}(path);
    const auto range =
        std::equal_range(m_known.begin(), m_known.end(), Known{hash, 0, 0, 0, false},
                         [](const Known& a, const Known& b) { return a.pathHash < b.pathHash; });
    if (range.second - range.first != 1)
      return false;
    const Known& known = *range.first;
    if (known.missing || known.size != stamp.size || known.mtimeNs != stamp.mtimeNs)
      return false;
    m_met.insert(known.id);
    return true;
  }

  // A file met at a new path is one moved there when an entry of the same bytes has lost its file.
  int64_t MissingWithSameContent(const std::string& sha256) {
    CatalogueResult r;
    for (const LibraryEntry& e : m_catalogue.FindByHash(sha256, r)) {
      FileStamp stamp;
      if (e.state == kStateMissing || !ReadFileStamp(e.path, stamp))
        return e.id;
    }
    return 0;
  }

  CatalogueResult CommitNowAndThen() {
    if (++m_sinceCommit < kFilesPerCommit)
      return {};
    m_sinceCommit = 0;
    if (CatalogueResult r = m_catalogue.Commit(); !r.Ok())
      return r;
    return m_catalogue.Begin();
  }

  Catalogue& m_catalogue;
  int64_t m_now;
  ScanCounts& m_counts;
  const ScanNote& m_note;
  std::vector<uint8_t> m_buffer;
  size_t m_sinceCommit = 0;
  // The entries whose files this scan met.
  std::unordered_set<int64_t> m_met;
  std::vector<Known> m_known;
};

CatalogueResult ScanOne(Scanner& scanner, const std::string& root, const ScanNote& note) {
  if (!IsFolder(root)) {
    FileStamp stamp;
    if (!ReadFileStamp(root, stamp)) {
      note(root, "No such file or folder");
      return scanner.MarkGone(root);
    }
    return IsLibraryFileName(root) ? scanner.File(root, stamp) : CatalogueResult{};
  }
  std::string prefix = root;
  if (prefix.empty() || prefix.back() != kSeparator)
    prefix += kSeparator;
  CatalogueResult failed = scanner.Prefetch(prefix);
  if (!failed.Ok())
    return failed;
  const bool walked = WalkFolder(
      root,
      [&](const WalkedFile& walked) {
        if (!failed.Ok() || !IsLibraryFileName(walked.path))
          return;
        failed = scanner.File(walked.path, FileStamp{walked.size, walked.mtimeNs});
      },
      [&note](const std::string& path, int error) { note(path, std::strerror(error)); });
  if (!failed.Ok())
    return failed;
  // A folder that could not be read (the reason has been noted) tells nothing of what is in it:
  // nothing under it is taken for gone.
  if (!walked)
    return CatalogueResult{};
  return scanner.MarkGone(prefix);
}

}  // namespace

CatalogueResult ScanFolders(Catalogue& catalogue, const std::vector<std::string>& folders,
                            int64_t now, ScanCounts& counts, const ScanNote& note) {
  Scanner scanner(catalogue, now, counts, note);
  if (CatalogueResult r = catalogue.Begin(); !r.Ok())
    return r;
  for (const std::string& folder : folders) {
    if (CatalogueResult r = ScanOne(scanner, LibraryPathOf(folder), note); !r.Ok()) {
      catalogue.Rollback();
      return r;
    }
  }
  return catalogue.Commit();
}

CatalogueResult AddFileToCatalogue(Catalogue& catalogue, const std::string& given,
                                   const std::string& origin, int64_t now, LibraryEntry& entry) {
  const std::string path = LibraryPathOf(given);
  entry = LibraryEntry{};
  entry.path = path;
  std::vector<uint8_t> buffer;
  std::string error;
  if (!ReadFileFacts(path, entry, buffer, error))
    return CatalogueResult{CatalogueStatus::kFailed, "\"" + path + "\": " + error};
  if (CatalogueResult r = catalogue.Begin(); !r.Ok())
    return r;
  CatalogueResult r;
  if (std::optional<LibraryEntry> known = catalogue.FindByPath(path, r)) {
    entry.id = known->id;
    entry.origin = known->origin;
    entry.added = known->added;
    entry.tags = known->tags;
    entry.note = known->note;
  } else {
    entry.origin = origin;
    entry.added = now;
  }
  if (r = catalogue.Put(entry); !r.Ok()) {
    catalogue.Rollback();
    return r;
  }
  return catalogue.Commit();
}
