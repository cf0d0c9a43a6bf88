/*
 * Builds the cell texts of the library tables from an entry and compares two entries for sorting
 * by a column. LibraryCellText sends each column to its text helper or formats it on the spot.
 * LibraryLess compares raw numbers for the numeric columns and reuses the cell text, folded to
 * lower case, for the rest. It keeps no state, so the results depend on the entries alone.
 */
#include "session/library_columns.h"

#include <array>
#include <cstdio>
#include <tuple>

#include "session/wire_time.h"

namespace {

// Indexed by the enum's value, so the order must follow LibraryColumn. A title left out would
// still compile and leave a null pointer at the end.
constexpr std::array<const char*, kLibraryColumnCount> kTitles = {
    "Name", "Kind", "Rate", "Length", "Blocks", "Wire time", "Tags", "Path"};

// Folds ASCII letters only and leaves the bytes of multi-byte UTF-8 characters as they are,
// whatever the locale.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace

// `column` must be a real column: kCount would index one past the last title.
const char* LibraryColumnTitle(LibraryColumn column) {
  return kTitles[static_cast<size_t>(column)];
}

std::string LibraryKindText(const LibraryEntry& entry) {
  std::string kind = entry.kind == kKindFull  ? "full dump"
                     : entry.kind == kKindWav ? "WAV"
                     : entry.kind.empty()     ? "unknown"
                                              : entry.kind;
  if (entry.state != kStateOk)
    kind += ", " + entry.state;
  return kind;
}

std::string LibraryLengthText(const LibraryEntry& entry) {
  if (entry.rate <= 0)
    return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", entry.seconds);
  return text;
}

uint64_t LibraryWireSeconds(const LibraryEntry& entry) {
  return WireTimeOf(entry.blocks).seconds;
}

std::string LibraryTagsText(const LibraryEntry& entry) {
  std::string text;
  for (const std::string& tag : entry.tags)
    text += (text.empty() ? "" : ", ") + tag;
  return text;
}

std::string LibraryCellText(const LibraryEntry& entry, LibraryColumn column) {
  switch (column) {
    case LibraryColumn::kName:
      return entry.Name();
    case LibraryColumn::kKind:
      return LibraryKindText(entry);
    case LibraryColumn::kRate:
      return entry.rate > 0 ? std::to_string(entry.rate) + " Hz" : "";
    case LibraryColumn::kLength:
      return LibraryLengthText(entry);
    case LibraryColumn::kBlocks:
      return entry.blocks > 0 ? std::to_string(entry.blocks) : "";
    case LibraryColumn::kWireTime:
      return entry.blocks > 0 ? ClockText(LibraryWireSeconds(entry)) : "";
    case LibraryColumn::kTags:
      return LibraryTagsText(entry);
    case LibraryColumn::kPath:
    case LibraryColumn::kCount:
      break;
  }
  return entry.path;
}

bool LibraryLess(const LibraryEntry& a, const LibraryEntry& b, LibraryColumn column) {
  switch (column) {
    case LibraryColumn::kRate:
      return std::tie(a.rate, a.path) < std::tie(b.rate, b.path);
    case LibraryColumn::kLength:
      return std::tie(a.seconds, a.path) < std::tie(b.seconds, b.path);
    case LibraryColumn::kBlocks:
    // Wire time is computed from the block count alone, so both columns share that key and no
    // clock text is compared.
    case LibraryColumn::kWireTime:
      return std::tie(a.blocks, a.path) < std::tie(b.blocks, b.path);
    case LibraryColumn::kPath:
      return a.path < b.path;
    default: {
      // Name, kind and tags come here. "Warm" and "warm" fold to the same text, so the path
      // decides between them and the order stays definite.
      const std::string x = Folded(LibraryCellText(a, column));
      const std::string y = Folded(LibraryCellText(b, column));
      return x != y ? x < y : a.path < b.path;
    }
  }
}
