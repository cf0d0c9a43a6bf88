/*
 * Recognises a dump already in a folder by the SHA-256 of its bytes. The folder is read once, at
 * the first lookup, into a map from hash to path, and each Add puts its pair in the same map.
 */
#include "session/archive_index.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"

namespace {

bool IsDumpFileName(const std::filesystem::path& path) {
  const std::u8string extension = path.extension().u8string();
  return extension == u8".fzf" || extension == u8".fzv" || extension == u8".fzb" ||
         extension == u8".fze";
}

class FolderArchiveIndex : public ArchiveIndex {
 public:
  explicit FolderArchiveIndex(std::string folder) : m_folder(std::move(folder)) {}

  std::string FindByHash(const Sha256Digest& hash) override {
    if (!m_hashed)
      HashFolder();
    const auto found = m_byHash.find(hash);
    // A file removed since it was hashed holds nothing any more.
    if (found == m_byHash.end() || !SomethingIsAt(found->second))
      return "";
    return found->second;
  }

  bool Add(const std::string& path, const Sha256Digest& hash, std::string&) override {
    m_byHash.emplace(hash, path);
    return true;
  }

 private:
  void HashFolder() {
    // Set before the reading, so a folder that cannot be opened counts as empty and is not tried
    // again at each lookup.
    m_hashed = true;
    std::error_code ec;
    // Failures come through `ec` instead of being thrown. One in opening or advancing ends the
    // walk; one from is_regular_file skips only that entry, as increment sets `ec` anew.
    for (std::filesystem::directory_iterator it(Utf8Path(m_folder), ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || !IsDumpFileName(it->path()))
        continue;
      const std::string path = Utf8PathText(it->path());
      Sha256Digest digest;
      int error = 0;
      // One that cannot be read holds nothing the archive could match.
      if (Sha256OfFile(path, digest, error))
        m_byHash.emplace(digest, path);
    }
  }

  std::string m_folder;
  bool m_hashed = false;
  std::map<Sha256Digest, std::string> m_byHash;
};

}  // namespace

std::unique_ptr<ArchiveIndex> MakeFolderArchiveIndex(const std::string& folder) {
  return std::make_unique<FolderArchiveIndex>(folder);
}
