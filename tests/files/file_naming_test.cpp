// The rules by which a path names the file: the extension read, the kind it names, the name
// written, the voice name.
#include <gtest/gtest.h>

#include <string>

#include "files/file_kind.h"
#include "files/file_naming.h"

TEST(FileNaming, ReadingJudgesTheExtensionWithinTheFileName) {
  struct Case {
    const char* path;
    const char* expectedPath;
    const char* extension;
  };
  const Case cases[] = {
      {"piano", "piano.fzb", "fzb"},
      {"/home/me/piano.fzv", "/home/me/piano.fzv", "fzv"},
      {"/home/me/my.samples/piano.fzv", "/home/me/my.samples/piano.fzv", "fzv"},
      {"/home/me/my.samples/piano", "/home/me/my.samples/piano.fzb", "fzb"},
      {"C:\\my.samples\\piano", "C:\\my.samples\\piano.fzb", "fzb"},
      {"a.b.fzb", "a.b.fzb", "b.fzb"},
      {"PIANO.FZB", "PIANO.FZB", "FZB"},
      {"/tmp/x.", "/tmp/x.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const NameForReading name = NameToRead(c.path);
    EXPECT_EQ(name.path, c.expectedPath);
    EXPECT_EQ(name.extension, c.extension);
  }
}

// The endpoint goes by the first "." of the file's own name, case and all; the audio question by
// the last, in any case.
TEST(FileNaming, TheKindIsToldByTheFirstExtensionAndAudioByTheLast) {
  struct Case {
    const char* path;
    FileKind kind;
    bool audio;
    bool wavAudio;
  };
  const Case cases[] = {
      {"piano", FileKind::kDumpFile, false, false},  // read as piano.fzb
      {"piano.fzf", FileKind::kDumpFile, false, false},
      {"piano.fzv", FileKind::kDumpFile, false, false},
      {"piano.fze", FileKind::kDumpFile, false, false},
      {"/my.samples/piano", FileKind::kDumpFile, false, false},
      {"piano.wav", FileKind::kWavFile, true, true},
      {"piano.fzp", FileKind::kFzpFile, false, false},
      {"PIANO.FZV", FileKind::kUnsupported, false, false},
      {"PIANO.WAV", FileKind::kUnsupported, true, true},
      {"take.2.wav", FileKind::kUnsupported, true, true},
      {"Take.2.FLAC", FileKind::kUnsupported, true, false},
      {"song.aif", FileKind::kUnsupported, true, false},
      {"song.aiff", FileKind::kUnsupported, true, false},
      {"song.ogg", FileKind::kUnsupported, true, false},
      {"song.mp3", FileKind::kUnsupported, true, false},
      {"song.txt", FileKind::kUnsupported, false, false},
      {"/music.flac/song", FileKind::kDumpFile, false, false},
      {"C:\\music.wav\\song", FileKind::kDumpFile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileKindOf(c.path), c.kind);
    EXPECT_EQ(NamesAudioFile(c.path), c.audio);
    EXPECT_EQ(NamesWavAudioFile(c.path), c.wavAudio);
  }
}

TEST(FileNaming, WritingTakesTheExtensionOfTheDumpsKind) {
  struct Case {
    const char* typed;
    uint8_t dataType;
    const char* expectedPath;  // "" when refused
    bool wav;
  };
  const Case cases[] = {
      {"x", 0, "x.fzf", false},
      {"PIANO.WAV", 1, "PIANO.fzv", false},  // the comparison is case-sensitive
      {"x.wav", 1, "x.wav", true},
      {"a.b.wav", 1, "a.fzv", false},  // the typed extension is ".b.wav"
      {"x.fzb", 1, "x.fzv", false},
      {"x.wav", 2, "", false},
      {"x.wav", 0, "", false},
      {"x.wav", 4, "", false},  // only a voice goes to a WAV file, a kind above 3 included
      {"x.wav", 255, "", false},
      {"x.fzv", 2, "x.fzb", false},
      {"x.fzb", 3, "x.fze", false},
      {"x", 5, "x.fzb", false},  // a kind above 3 keeps what was typed
      {"x.abc", 200, "x.abc", false},
      {"/home/me/my.samples/piano.wav", 1, "/home/me/my.samples/piano.wav", true},
      {"/home/me/my.samples/piano", 3, "/home/me/my.samples/piano.fze", false},
      {"C:\\my.dir\\v.fzf", 2, "C:\\my.dir\\v.fzb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " dataType " + std::to_string(c.dataType));
    const NameForWriting name = NameToWrite(c.typed, c.dataType);
    EXPECT_EQ(name.refused, std::string(c.expectedPath).empty());
    if (!name.refused) {
      EXPECT_EQ(name.path, c.expectedPath);
      EXPECT_EQ(name.wav, c.wav);
    }
  }
}

TEST(FileNaming, VoiceNameIsTheFileNameWithoutExtensionInTwelveBytes) {
  struct Case {
    const char* path;
    std::string name;  // the 12 bytes, zeros included
  };
  const Case cases[] = {
      {"/home/me/piano.wav", std::string("piano\0\0\0\0\0\0\0", 12)},
      {"C:\\samples\\piano.wav", std::string("piano\0\0\0\0\0\0\0", 12)},
      {"/home/me/my.samples/noext", std::string("noext\0\0\0\0\0\0\0", 12)},
      {"a.b.wav", std::string("a.b\0\0\0\0\0\0\0\0\0", 12)},
      {"fifteen_chars__.wav", "fifteen_char"},
      {"twelve_chars.wav", "twelve_chars"},
      {"/home/me/.wav", std::string(12, '\0')},
      // UTF-8: a character that does not fit whole is left out, never cut in two.
      {"Klavierstück.wav", "Klavierst\xC3\xBC\x63"},  // 13 bytes: the last one goes
      {"Grünes_Feld.wav", "Gr\xC3\xBCnes_Feld\0"},    // 12 bytes fit
      {"a_日本語の音.wav", std::string("a_\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\0", 12)},
      {"abcdefghijk€.wav", std::string("abcdefghijk\0", 12)},  // the euro's 3 bytes do not fit
      // Not UTF-8 (Latin-1, stray bytes): the first 12 bytes, whatever they are.
      {"abcdefghijkl\xB0.wav", "abcdefghijkl"},
      {"ab\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0.wav",
       "ab\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0"},
      {"Klavierst\xFC\x63ke.wav", "Klavierst\xFC\x63k"},
      // Overlong, surrogate: not UTF-8 either.
      {"abcdefghijk\xC0\xAF.wav", "abcdefghijk\xC0"},
      {"abcdefghij\xED\xA0\x80.wav", "abcdefghij\xED\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto name = VoiceNameOf(c.path);
    EXPECT_EQ(std::string(name.begin(), name.end()), c.name);
  }
}
