// tamblo info and tamblo convert as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/voice_params.h"
#include "tests/files/file_fixtures.h"
#include "tests/files/run_command.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Tamblo() {
  return Quoted(TAMBLO_CLI_PATH);
}

CommandResult RunTamblo(const std::string& arguments) {
  return RunCommand(Tamblo() + " " + arguments);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(InfoCommand, DescribesEachKindOfFile) {
  TempDir dir;
  DumpFixture bank;
  bank.dataType = kDataTypeBank;
  bank.bankCount = 1;
  bank.voiceCount = 6;
  bank.totalBlocks = 3;
  bank.waveBlocks = 0;
  WriteWholeFile(dir.File("old.fzb"), OldStyleFile(bank, 3, 4));
  WriteWholeFile(dir.File("piano.wav"), Mono16(22050, 1000));
  ASSERT_EQ(ConvertFile(dir.File("piano.wav"), dir.File("piano")).status, DUMP_OK);

  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* err;
  };
  const Case cases[] = {
      {"old.fzb",
       {"kind:          bank dump file, old style", "bankCount:     1", "voiceCount:    6",
        "totalBlocks:   3", "waveBlocks:    0"},
       "reading old style file header\n"},
      {"piano.fzv",
       {"kind:          voice dump file, new style", "totalBlocks:   3", "waveBlocks:    2",
        "voice frames:  1000", "rate code:     1 (18000 Hz)", "voice name:    \"piano\""},
       ""},
      {"piano.wav",
       {"kind:          WAV file, sent as a voice", "channels:      1", "sampleRate:    22050",
        "bitsPerSample: 16", "frames:        1000", "totalBlocks:   3", "voice name:    \"piano\""},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandResult r = RunTamblo("info " + Quoted(dir.File(c.file)));
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    for (const std::string& line : c.lines)
      EXPECT_TRUE(Has(r.out, line + "\n")) << line << "\nin:\n" << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(InfoCommand, RefusesWhatASendRefuses) {
  TempDir dir;
  WriteWholeFile(dir.File("x.fzp"), NewStyleFile({}));
  WriteWholeFile(dir.File("stereo.wav"), RiffWave({PcmFmt(2, 8000, 16), DataChunk(Bytes(8))}));
  WriteWholeFile(dir.File("empty.fzv"), {});
  WriteWholeFile(dir.File("empty.wav"), {});
  WriteWholeFile(dir.File("flac.wav"), Concat({Bytes{'f', 'L', 'a', 'C', 0, 0, 0, 34}, Bytes(60)}));
  WriteWholeFile(dir.File("aiff.wav"), Concat({Bytes{'F', 'O', 'R', 'M', 0,   0,   0, 60, 'A', 'I',
                                                     'F', 'F', 'C', 'O', 'M', 'M', 0, 0,  0,   18},
                                               Bytes(60)}));
  std::filesystem::create_directory(dir.File("folder.fzv"));
  constexpr const char* kNoFmt = "Sorry, this wave file can't be read: it has no fmt chunk\n";
  const struct {
    const char* file;
    std::string err;
    // What libsndfile reads is described as audio on stdout as well.
    const char* audio = "";
  } cases[] = {
      {"x.fzp", "Sorry, this program does not support this file type,use another program \n"},
      {"stereo.wav",
       "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
       "uncompressed then try again\ntamblo: DIR/stereo.wav: 8000 Hz, stereo, 16-bit is not a "
       "WAV file the sampler takes as it is; --resample converts it to a 36000 Hz mono 16-bit "
       "voice\n",
       "audio:         WAV, 16-bit, 8000 Hz, stereo, 2 frames"},
      // The program's text, then the file and the reason.
      {"absent.fzv", "Could't open file \ntamblo: \"DIR/absent.fzv\": No such file or directory\n"},
      {"folder.fzv", "Could't open file \ntamblo: \"DIR/folder.fzv\": Is a directory\n"},
      {"empty.fzv", "Can't read file header\ntamblo: \"DIR/empty.fzv\": the file is empty\n"},
      {"empty.wav", std::string(kNoFmt) + "tamblo: \"DIR/empty.wav\": the file is empty\n"},
      {"flac.wav",
       std::string(kNoFmt) + "tamblo: \"DIR/flac.wav\": this is a FLAC file, not a WAV file\n", ""},
      {"aiff.wav",
       std::string(kNoFmt) + "tamblo: \"DIR/aiff.wav\": this is an AIFF file, not a WAV file\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandResult r = RunTamblo("info " + Quoted(dir.File(c.file)));
    EXPECT_EQ(r.exitStatus, 1);
    if (*c.audio)
      EXPECT_TRUE(Has(r.out, c.audio)) << r.out;
    else
      EXPECT_EQ(r.out, "");
    std::string err = r.err;
    for (size_t at; (at = err.find(dir.Path().string())) != std::string::npos;)
      err.replace(at, dir.Path().string().size(), "DIR");
    EXPECT_EQ(err, c.err);
  }
  EXPECT_EQ(RunTamblo("info").exitStatus, 2);
}

TEST(ConvertCommand, WavToVoiceDumpAndBack) {
  TempDir dir;
  WriteWholeFile(dir.File("piano.wav"), Mono16(44100, 3000));
  const CommandResult there = RunTamblo("convert --yes " + Quoted(dir.File("piano.wav")) + " " +
                                        Quoted(dir.File("PIANO.WAV")));
  EXPECT_EQ(there.exitStatus, 0) << there.err;
  EXPECT_EQ(there.out, "wrote " + dir.File("PIANO.fzv") + "\n");
  const CommandResult back = RunTamblo("convert --yes " + Quoted(dir.File("PIANO.fzv")) + " " +
                                       Quoted(dir.File("back.wav")));
  EXPECT_EQ(back.exitStatus, 0) << back.err;
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"PIANO.fzv", "back.wav", "piano.wav"}));
  EXPECT_EQ(ReadWholeFile(dir.File("back.wav")).size(), 44 + 6 * 1024u);
}

TEST(ConvertCommand, ReplacesAnotherNameOnlyWithForce) {
  TempDir dir;
  WriteWholeFile(dir.File("piano.wav"), Mono16(8000, 100));
  WriteWholeFile(dir.File("piano.fzv"), {'o', 'l', 'd'});
  const std::string args = Quoted(dir.File("piano.wav")) + " " + Quoted(dir.File("piano.fzb"));

  const CommandResult refused = RunTamblo("convert --yes " + args);
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_TRUE(Has(refused.err, "already exists. Replace it? No: give --force to allow it.\n"))
      << refused.err;
  EXPECT_EQ(ReadWholeFile(dir.File("piano.fzv")).size(), 3u);

  const CommandResult forced = RunTamblo("convert --yes --force " + args);
  EXPECT_EQ(forced.exitStatus, 0) << forced.err;
  EXPECT_EQ(ReadWholeFile(dir.File("piano.fzv")).size(), 2 * 1024u);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"piano.fzv", "piano.wav"}));
}

TEST(ConvertCommand, AFileThatCannotBeCreatedSaysWhichAndWhy) {
  TempDir dir;
  WriteWholeFile(dir.File("piano.wav"), Mono16(8000, 100));
  const CommandResult r = RunTamblo("convert --yes " + Quoted(dir.File("piano.wav")) + " " +
                                    Quoted(dir.File("no/such/folder/piano.fzv")));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err, "tamblo: " + dir.File("piano.wav") +
                       ": 8000 Hz plays at 9000 Hz on the sampler (2.0 semitones high); "
                       "--resample converts it\nFile error\ntamblo: \"" +
                       dir.File("no/such/folder/piano.fzv") + "\": No such file or directory\n");
  EXPECT_EQ(r.out, "");
}

// The voice's name is the WAV file's, cut to 12 bytes: before a UTF-8 character that would not
// fit whole, and anywhere in a name that is not UTF-8.
TEST(ConvertCommand, TheVoiceIsNamedAfterTheFileInTwelveBytes) {
  const struct {
    std::string stem;
    std::string name;
  } cases[] = {
      {"ab" + std::string(12, '\xB0'), "ab" + std::string(10, '\xB0')},
      {"abcdefghijkl\xB0", "abcdefghijkl"},
      {"Klavierst\xC3\xBC\x63ke", "Klavierst\xC3\xBC\x63"},
      {"abcdefghijk\xE2\x82\xAC", std::string("abcdefghijk\0", 12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteWholeFile(dir.File(c.stem + ".wav"), Mono16(9000, 100));
    const CommandResult r = RunTamblo("convert --yes " + Quoted(dir.File(c.stem + ".wav")) + " " +
                                      Quoted(dir.File("v.fzv")));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Bytes voice = ReadWholeFile(dir.File("v.fzv"));
    ASSERT_GE(voice.size(), 1024u);
    const auto name = voice.begin() + voice_offset::kName;
    EXPECT_EQ(HexDump(Bytes(name, name + 12)), HexDump(Bytes(c.name.begin(), c.name.end())));
  }
}
