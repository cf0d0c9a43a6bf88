// What a Library window shows and does, for both GUIs: the catalogue's entries, read again when
// the catalogue changes (an archive adding to it, another tamblo), the search field's filter and
// a column's order, and what the buttons do with the selected entries. A window only draws it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/waveform_columns.h"
#include "library/catalogue.h"
#include "library/library_entry.h"
#include "session/library_columns.h"

class LibraryBrowser {
 public:
  // `now` gives the time an entry is added (seconds since 1970).
  LibraryBrowser(std::string cataloguePath, std::function<int64_t()> now);
  ~LibraryBrowser();

  const std::string& CataloguePath() const { return m_path; }
  // Opens the catalogue (made when there is none yet) and reads every entry. The line to show
  // when it cannot be opened; the window then shows an empty table.
  CatalogueResult Load();
  // Reads the entries again when the catalogue changed since the last read. True when it did.
  bool Refresh();
  const std::vector<LibraryEntry>& Entries() const { return m_entries; }

  // The rows in the order shown, as indices into Entries(): those the filter keeps, sorted.
  void SetFilterText(const std::string& text);
  const std::string& FilterText() const { return m_filter; }
  void SetSort(LibraryColumn column, bool ascending);
  LibraryColumn SortColumn() const { return m_sortColumn; }
  bool SortAscending() const { return m_ascending; }
  const std::vector<size_t>& Rows() const { return m_rows; }
  // The rule the filter keeps a row by, for a front end that filters in its own way.
  bool Keeps(const LibraryEntry& entry) const;

  // Files dropped on the window: each dump or WAV file is catalogued, each folder scanned. One
  // line for each that could not be (a file of another kind included). The entries are read
  // again.
  std::vector<std::string> AddDropped(const std::vector<std::string>& paths);
  // Tags typed as "drums, gig 2" (split at commas) given to each entry. The line to show when the
  // catalogue refused.
  CatalogueResult AddTags(const std::vector<int64_t>& ids, const std::string& text);

  // Each selected voice made into a WAV file in `folder`, named after its file (an existing file
  // is not replaced: NAME-1.wav, ...), through the same engine as tamblo convert. The lines to
  // show: one a file, written or why not.
  std::vector<std::string> ConvertToWav(const std::vector<int64_t>& ids, const std::string& folder);
  // The waveform of a voice (a voice dump or a WAV file) as the main view draws it. False for
  // anything else or a file that can no longer be read.
  static bool ReadWaveform(const LibraryEntry& entry, WaveformPeaks& peaks);
  // The folder that holds the entry's file, for the file manager.
  static std::string FolderOf(const LibraryEntry& entry);
  // The entry of an id, or null.
  const LibraryEntry* EntryById(int64_t id) const;
  // "1,234 files" / "12 of 1,234 files"
  std::string CountText() const;

 private:
  void ReadEntries();
  void Arrange();

  std::string m_path;
  std::function<int64_t()> m_now;
  std::unique_ptr<Catalogue> m_catalogue;
  std::vector<LibraryEntry> m_entries;
  std::vector<size_t> m_rows;
  std::string m_filter;
  LibraryColumn m_sortColumn = LibraryColumn::kName;
  bool m_ascending = true;
  uint64_t m_seenChange = 0;
};
