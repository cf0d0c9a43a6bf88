/*
 * Looks for a dump's bytes in the library's catalogue first and then in a second index, when one
 * was given, and adds each new dump to both. The catalogue is only borrowed, while the second
 * index belongs to this one.
 */
#include "session/catalogue_archive_index.h"

#include "library/catalogue.h"
#include "library/file_facts.h"
#include "library/library_scan.h"

namespace {

class CatalogueArchiveIndex : public ArchiveIndex {
 public:
  CatalogueArchiveIndex(Catalogue& catalogue, std::function<int64_t()> now,
                        std::function<void(const std::string&)> added,
                        std::unique_ptr<ArchiveIndex> alsoHeld)
      : m_catalogue(catalogue),
        m_now(std::move(now)),
        m_added(std::move(added)),
        m_alsoHeld(std::move(alsoHeld)) {}

  std::string FindByHash(const Sha256Digest& hash) override {
    CatalogueResult result;
    // An entry whose file is gone, or was changed since it was read, holds those bytes no more.
    for (const LibraryEntry& e : m_catalogue.FindByHash(Sha256Hex(hash), result)) {
      FileStamp stamp;
      // The state is tested first, so an entry marked missing costs no look at the disk. Size and
      // modification time together stand in for hashing the file again.
      if (e.state != kStateMissing && ReadFileStamp(e.path, stamp) && stamp.size == e.size &&
          stamp.mtimeNs == e.mtimeNs)
        return e.path;
    }
    // Reached also when the catalogue has entries for the hash but none of them still holds.
    return m_alsoHeld ? m_alsoHeld->FindByHash(hash) : "";
  }

  bool Add(const std::string& path, const Sha256Digest& hash, std::string& error) override {
    // Told first, so that it knows the file even when the catalogue fails below. Its own error is
    // dropped: the result returned is the catalogue's.
    if (m_alsoHeld) {
      std::string ignored;
      m_alsoHeld->Add(path, hash, ignored);
    }
    LibraryEntry entry;
    const CatalogueResult result =
        AddFileToCatalogue(m_catalogue, path, kOriginArchived, m_now(), entry);
    if (!result.Ok()) {
      error = result.text;
      return false;
    }
    // Called only once the file is catalogued; calling an empty std::function would throw.
    if (m_added)
      m_added(entry.path);
    return true;
  }

 private:
  Catalogue& m_catalogue;
  std::function<int64_t()> m_now;
  std::function<void(const std::string&)> m_added;
  std::unique_ptr<ArchiveIndex> m_alsoHeld;
};

}  // namespace

std::unique_ptr<ArchiveIndex> MakeCatalogueArchiveIndex(
    Catalogue& catalogue, std::function<int64_t()> now,
    std::function<void(const std::string& path)> added, std::unique_ptr<ArchiveIndex> alsoHeld) {
  return std::make_unique<CatalogueArchiveIndex>(catalogue, std::move(now), std::move(added),
                                                 std::move(alsoHeld));
}
