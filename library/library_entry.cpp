/*
 * Names an entry for display, maps a typed kind word to a stored one and decides whether an entry
 * meets a query. It works on strings in memory and touches neither file nor database.
 */
#include "library/library_entry.h"

#include <algorithm>
#include <cctype>

std::string LibraryEntry::FileName() const {
  // Both separators: a catalogue made on Windows names its files with either.
  const size_t slash = path.find_last_of(
#ifdef _WIN32
      "/\\"
#else
      "/"
#endif
  );
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LibraryEntry::Name() const {
  return voiceName.empty() ? FileName() : voiceName;
}

std::string KindOfWord(const std::string& word) {
  std::string lower = word;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The one alias; any other word must equal a kind whole, so "WAV" gives "wav" and "waves" gives
  // empty.
  if (lower == "full dump")
    return kKindFull;
  for (const char* kind : {kKindVoice, kKindBank, kKindFull, kKindEffect, kKindWav})
    if (lower == kind)
      return kind;
  return "";
}

namespace {

// Bytes outside A to Z pass unchanged, which keeps UTF-8 sequences whole.
std::string FoldAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// Kind, tag and text must all hold, an empty one being skipped. The text is sought as one piece:
// "pia" finds "Grand PIANO", "piano grand" does not.
bool MatchesQuery(const LibraryEntry& entry, const CatalogueQuery& query) {
  if (!query.kind.empty() && entry.kind != query.kind)
    return false;
  if (!query.tag.empty() &&
      std::none_of(entry.tags.begin(), entry.tags.end(),
                   [&](const std::string& tag) { return FoldAscii(tag) == FoldAscii(query.tag); }))
    return false;
  if (query.text.empty())
    return true;
  const std::string text = FoldAscii(query.text);
  const auto has = [&text](const std::string& s) {
    return FoldAscii(s).find(text) != std::string::npos;
  };
  return has(entry.voiceName) || has(entry.FileName()) || has(entry.note) ||
         std::any_of(entry.tags.begin(), entry.tags.end(), has);
}
