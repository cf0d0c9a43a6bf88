// One file of the library as the catalogue holds it: what was read of the file when it was last
// seen, and what the user added (tags, a note). Paths are the file's bytes (UTF-8 on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a file is, as the catalogue and `library search --kind` name it.
inline constexpr const char* kKindVoice = "voice";
inline constexpr const char* kKindBank = "bank";
inline constexpr const char* kKindFull = "full";
inline constexpr const char* kKindEffect = "effect";
inline constexpr const char* kKindWav = "wav";

// Where a file came from.
inline constexpr const char* kOriginFound = "found";        // by a scan
inline constexpr const char* kOriginArchived = "archived";  // received by the archive

// What the catalogue knows of the file now.
inline constexpr const char* kStateOk = "ok";
inline constexpr const char* kStateDamaged = "damaged";  // read, and refused: `damage` says why
inline constexpr const char* kStateMissing = "missing";  // gone from where it was

struct LibraryEntry {
  int64_t id = 0;
  std::string path;
  uint64_t size = 0;
  int64_t mtimeNs = 0;  // the file's modification time, nanoseconds since 1970
  std::string sha256;   // 64 lowercase hex digits
  std::string kind;     // kKind..., empty when a damaged file told nothing
  bool oldStyle = false;
  std::string voiceName;
  int32_t rate = 0;
  uint32_t frames = 0;
  double seconds = 0;
  uint32_t blocks = 0;
  int64_t added = 0;  // seconds since 1970
  std::string origin = kOriginFound;
  std::string state = kStateOk;
  std::string damage;
  std::string note;
  std::vector<std::string> tags;

  // What a table shows as its name: the voice name, or the file's own name without its folder
  // when the file has no voice name.
  std::string Name() const;
  // The file's own name, without its folder.
  std::string FileName() const;
};

// What `library search` asks for. Empty fields ask nothing.
struct CatalogueQuery {
  std::string text;  // in the name, the file's name, a tag or the note, in any case
  std::string kind;  // one of kKind...
  std::string tag;   // a tag the entry has, in any case
};

// The search's rule, said once for the catalogue and a window's filter: the text in the name,
// the file's own name, a tag or the note (ASCII letters in any case), the kind, a tag.
bool MatchesQuery(const LibraryEntry& entry, const CatalogueQuery& query);

// A kind word as a user may type it ("Full", "full dump", "WAV") turned into one of kKind...;
// empty when it names no kind.
std::string KindOfWord(const std::string& word);
