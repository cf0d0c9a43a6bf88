/*
 * Holds the catalogue's entries in memory with a filtered, sorted list of indices into them, and
 * adds, tags and converts files for a window. Loading, adding and tagging end in ReadEntries,
 * which replaces the entries and calls Arrange; a new filter or sort order calls Arrange alone.
 * The indices are thus rebuilt whenever what they depend on changes. When no catalogue could be
 * opened the pointer stays null, the lists are empty, and adding or tagging answers with a
 * message.
 */
#include "session/library_browser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/file_endpoint.h"
#include "files/file_summary.h"
#include "library/file_facts.h"
#include "library/library_scan.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"
#include "platform/ui/user_interface.h"
#include "transfer/dump_transfer.h"

namespace {

// The user interface of a conversion the window runs: the dialogs answered with the two paths,
// no file replaced, the messages kept for one line.
class ConvertUi : public UserInterface {
 public:
  ConvertUi(std::string in, std::string out) : m_in(std::move(in)), m_out(std::move(out)) {}
  void Show(const UserMessage& message) override {
    // Messages are joined by a space and a note goes in parentheses: "A", then "B" with the note
    // "c", give "A B (c)".
    m_messages += (m_messages.empty() ? "" : " ") + message.text +
                  (message.note.empty() ? "" : " (" + message.note + ")");
  }
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    path = kind == FileDialogKind::kOpen ? m_in : m_out;
    return true;
  }
  bool AskYesNo(const std::string&) override { return false; }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override { return nullptr; }
  const std::string& Messages() const { return m_messages; }

 private:
  std::string m_in;
  std::string m_out;
  std::string m_messages;
};

std::string Trimmed(const std::string& text) {
  // Blank text returns early, since substr would throw for a start at npos. For "  gig 2 " the
  // start is 2 and the last kept position 6, so 5 characters remain: "gig 2".
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos)
    return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// NAME.wav in the folder, or NAME-1.wav, NAME-2.wav ... when that is taken.
std::string FreeWavName(const std::filesystem::path& folder, const std::string& stem) {
  std::error_code ec;
  for (int n = 0;; ++n) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "-" + a string.
    std::string name = stem;
    if (n != 0) {
      name += '-';
      name += std::to_string(n);
    }
    name += ".wav";
    const std::filesystem::path path = folder / Utf8Path(name);
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // taken name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
      return Utf8PathText(path);
  }
}

}  // namespace

LibraryBrowser::LibraryBrowser(std::string cataloguePath, std::function<int64_t()> now)
    : m_path(std::move(cataloguePath)), m_now(std::move(now)) {}

LibraryBrowser::~LibraryBrowser() = default;

CatalogueResult LibraryBrowser::Load() {
  CatalogueResult result;
  m_catalogue = Catalogue::Open(m_path, CatalogueAccess::kWrite, result);
  // A catalogue that may only be read is still shown.
  if (!m_catalogue && result.status == CatalogueStatus::kReadOnly) {
    // A result of its own: the caller still gets the read-only status of the first attempt, even
    // when this one succeeds and the entries are shown.
    CatalogueResult readOnly;
    m_catalogue = Catalogue::Open(m_path, CatalogueAccess::kRead, readOnly);
  }
  ReadEntries();
  return result;
}

bool LibraryBrowser::Refresh() {
  if (!m_catalogue || m_catalogue->ChangeCount() == m_seenChange)
    return false;
  ReadEntries();
  return true;
}

void LibraryBrowser::ReadEntries() {
  m_entries.clear();
  if (m_catalogue) {
    CatalogueResult result;
    m_entries = m_catalogue->All(result);
    // Noted at each read, so Refresh after AddDropped or AddTags reads again only if the count has
    // moved since.
    m_seenChange = m_catalogue->ChangeCount();
  }
  Arrange();
}

bool LibraryBrowser::Keeps(const LibraryEntry& entry) const {
  return MatchesQuery(entry, CatalogueQuery{m_filter, "", ""});
}

void LibraryBrowser::SetFilterText(const std::string& text) {
  m_filter = text;
  Arrange();
}

void LibraryBrowser::SetSort(LibraryColumn column, bool ascending) {
  m_sortColumn = column;
  m_ascending = ascending;
  Arrange();
}

void LibraryBrowser::Arrange() {
  m_rows.clear();
  for (size_t k = 0; k < m_entries.size(); ++k)
    if (Keeps(m_entries[k]))
      m_rows.push_back(k);
  // Descending order swaps the arguments instead of negating the comparison: negated, equal
  // entries would each come before the other, which the sort does not allow. Being stable, it
  // keeps entries that are equal in this column in catalogue order, whichever way the column is
  // sorted.
  std::stable_sort(m_rows.begin(), m_rows.end(), [this](size_t a, size_t b) {
    return m_ascending ? LibraryLess(m_entries[a], m_entries[b], m_sortColumn)
                       : LibraryLess(m_entries[b], m_entries[a], m_sortColumn);
  });
}

std::vector<std::string> LibraryBrowser::AddDropped(const std::vector<std::string>& paths) {
  std::vector<std::string> lines;
  if (!m_catalogue) {
    lines.push_back("The library " + m_path + " is not open: nothing was added.");
    return lines;
  }
  for (const std::string& path : paths) {
    CatalogueResult result;
    if (IsFolder(path)) {
      ScanCounts counts;
      result = ScanFolders(*m_catalogue, {path}, m_now(), counts,
                           [&lines](const std::string& file, const std::string& text) {
                             lines.push_back("\"" + file + "\": " + text);
                           });
    } else if (IsLibraryFileName(path)) {
      LibraryEntry entry;
      // A damaged file can be added with an Ok result, so its damage is reported here and a failed
      // result further down. Neither stops the paths that follow.
      result = AddFileToCatalogue(*m_catalogue, path, kOriginFound, m_now(), entry);
      if (result.Ok() && entry.state == kStateDamaged)
        lines.push_back("\"" + entry.path + "\": " + entry.damage);
    } else {
      lines.push_back("\"" + path + "\" is neither a dump file nor a WAV file: not added.");
      continue;
    }
    if (!result.Ok())
      lines.push_back(result.text);
  }
  ReadEntries();
  return lines;
}

CatalogueResult LibraryBrowser::AddTags(const std::vector<int64_t>& ids, const std::string& text) {
  if (!m_catalogue)
    return CatalogueResult{CatalogueStatus::kCantOpen, "The library is not open."};
  std::vector<std::string> tags;
  for (size_t start = 0; start <= text.size();) {
    // Without another comma, find gives npos, which min turns into the text's size; otherwise
    // comma + 1 would wrap to 0 and the loop would never end. "drums, gig 2" has 12 characters:
    // the first pass takes 0 to 5, the second 6 to 12, and start becomes 13, past the end. Empty
    // pieces, as in "a,,b", are dropped.
    const size_t comma = std::min(text.find(',', start), text.size());
    if (const std::string tag = Trimmed(text.substr(start, comma - start)); !tag.empty())
      tags.push_back(tag);
    start = comma + 1;
  }
  // One transaction for all entries and tags: the first refusal stops both loops and nothing is
  // kept.
  CatalogueResult result = m_catalogue->Begin();
  for (size_t i = 0; result.Ok() && i < ids.size(); ++i)
    for (size_t t = 0; result.Ok() && t < tags.size(); ++t)
      result = m_catalogue->AddTag(ids[i], tags[t]);
  // The comma operator rolls back but hands on the result that failed, so the caller sees why the
  // tags were refused.
  result = result.Ok() ? m_catalogue->Commit() : (m_catalogue->Rollback(), result);
  ReadEntries();
  return result;
}

std::vector<std::string> LibraryBrowser::ConvertToWav(const std::vector<int64_t>& ids,
                                                      const std::string& folder) {
  std::vector<std::string> lines;
  for (int64_t id : ids) {
    // An id no longer among the entries is skipped without a line. The pointer stays good through
    // the pass because nothing here reads the entries again.
    const LibraryEntry* entry = EntryById(id);
    if (!entry)
      continue;
    if (entry->kind != kKindVoice || entry->state != kStateOk) {
      lines.push_back("\"" + entry->path + "\": only a whole voice dump becomes a WAV file.");
      continue;
    }
    const std::filesystem::path in = Utf8Path(entry->path);
    // Picked just before each conversion, so of two voices with the same stem the second finds the
    // first one's file and becomes NAME-1.wav.
    const std::string out = FreeWavName(Utf8Path(folder), Utf8PathText(in.stem()));
    ConvertUi ui(entry->path, out);
    CancelRequest cancel;
    TransferContext context(ui, DefaultSteadyClock(), cancel);
    DumpStatus status;
    std::string written;
    {
      CFileEndpoint source(EndpointRole::kSource, context);
      CFileEndpoint destination(EndpointRole::kDestination, context);
      destination.SetWriteBehind(true);
      CDumpTransfer transfer;
      status = transfer.DoTransfer(&source, &destination, context);
      // Copied out because the endpoint is gone at the end of this block, before the line for the
      // window is built.
      written = destination.Path();
    }
    if (status == DUMP_OK)
      lines.push_back("wrote " + written);
    else
      lines.push_back("\"" + entry->path + "\": " +
                      (ui.Messages().empty() ? std::string("not converted") : ui.Messages()));
  }
  return lines;
}

bool LibraryBrowser::ReadWaveform(const LibraryEntry& entry, WaveformPeaks& peaks) {
  if (entry.state != kStateOk || (entry.kind != kKindVoice && entry.kind != kKindWav))
    return false;
  FileSummary summary;
  std::string error;
  // The file is read afresh, so one that has changed since it was catalogued and holds no voice
  // now is refused too. `peaks` is written only on success.
  if (!ReadFileSummary(entry.path, summary, error) || !summary.voice)
    return false;
  peaks = std::move(summary.peaks);
  return true;
}

std::string LibraryBrowser::FolderOf(const LibraryEntry& entry) {
  return Utf8PathText(Utf8Path(entry.path).parent_path());
}

// The pointer leads into m_entries and is good only until the entries are next read.
const LibraryEntry* LibraryBrowser::EntryById(int64_t id) const {
  for (const LibraryEntry& e : m_entries)
    if (e.id == id)
      return &e;
  return nullptr;
}

namespace {

std::string Grouped(size_t n) {
  // Built front to back: GCC 12 at -O3 warns falsely (-Wrestrict) of an insert into the string.
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in front of a digit when the digits left, itself included, are a multiple of
    // three: in "1234" that is i = 1, with 3 left, giving "1,234". The test for i = 0 keeps "123"
    // from starting with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0)
      grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string LibraryBrowser::CountText() const {
  const std::string total =
      Grouped(m_entries.size()) + (m_entries.size() == 1 ? " file" : " files");
  // The noun follows the total and not the rows shown: "0 of 1 file". A filter that keeps every
  // entry shows the total alone.
  return m_rows.size() == m_entries.size() ? total : Grouped(m_rows.size()) + " of " + total;
}
