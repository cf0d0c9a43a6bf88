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

// Joins the arguments to the program path as plain text, so several words stay several arguments.
// A caller therefore has to put each file path through Quoted itself.
CommandResult RunTamblo(const std::string& arguments) {
  return RunCommand(Tamblo() + " " + arguments);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A plain substring search, anchored at neither end. Callers that expect a whole line add "\n" to
// it: "frames:        1000\n" then does not match a line that ends in 10000.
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
  // 1000 frames are 2000 bytes, which need 2 blocks of 1024. With the block in front of the
  // samples that makes the totalBlocks 3 and waveBlocks 2 expected below, for the WAV file and for
  // the dump made from it.
  WriteWholeFile(dir.File("piano.wav"), Mono16(22050, 1000));
  // The output is named without an extension; the voice kind adds ".fzv", and the table below
  // opens piano.fzv. It is an ASSERT because that case means nothing if the file was not made.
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
    // These lines may stand among others in the output, in any order; the table lists the ones
    // that matter for each kind.
    for (const std::string& line : c.lines)
      EXPECT_TRUE(Has(r.out, line + "\n")) << line << "\nin:\n" << r.out;
    // Compared whole, unlike stdout, so that an unexpected message fails the case. The old-style
    // notice goes to stderr although the command succeeds.
    EXPECT_EQ(r.err, c.err);
  }
}

// A voice's name as the views show it: UTF-8 as it is, Latin-1 made UTF-8, without the field's
// padding, and no control byte of it reaches the terminal.
TEST(InfoCommand, ShowsAVoiceNameAsTheViewsDo) {
  TempDir dir;
  // In latin1.fzv the bytes DC and EF are no valid UTF-8, so they come out as C3 9C and C3 AF, the
  // same line as for utf8.fzv. In escape.fzv the bytes 1B and 07 each become EF BF BD, the
  // replacement character. The literals are split before "code" because "c" is a hex digit and
  // would be taken into the \x escape.
  const struct {
    const char* file;
    std::string bytes;
    std::string line;
  } cases[] = {
      {"utf8.fzv",
       "\xC3\x9Cn\xC3\xAF"
       "code",
       "voice name:    \"\xC3\x9Cn\xC3\xAF"
       "code\""},
      {"latin1.fzv",
       "\xDCn\xEF"
       "code",
       "voice name:    \"\xC3\x9Cn\xC3\xAF"
       "code\""},
      {"padded.fzv", "PIANO       ", "voice name:    \"PIANO\""},
      {"escape.fzv", "A\x1B]0;x\x07", "voice name:    \"A\xEF\xBF\xBD]0;x\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes file = NewStyleFile({});
    // The fixture fills block 0 with the value 1, so the field is cleared first; otherwise a name
    // shorter than the field would be followed by those bytes.
    std::fill_n(file.begin() + voice_offset::kName, kVoiceNameSize, 0);
    // Nothing here limits the copy to the field, so a new case must not be longer than
    // kVoiceNameSize. The padded name, 5 letters and 7 spaces, is the longest one.
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + voice_offset::kName);
    WriteWholeFile(dir.File(c.file), file);
    const CommandResult r = RunTamblo("info " + Quoted(dir.File(c.file)));
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(Has(r.out, c.line + "\n")) << c.line << "\nin:\n" << r.out;
  }
}

TEST(InfoCommand, RefusesWhatASendRefuses) {
  TempDir dir;
  WriteWholeFile(dir.File("x.fzp"), NewStyleFile({}));
  // 8 bytes of samples at 4 bytes a frame (two channels of 16 bits) give the "2 frames" expected
  // below.
  WriteWholeFile(dir.File("stereo.wav"), RiffWave({PcmFmt(2, 8000, 16), DataChunk(Bytes(8))}));
  WriteWholeFile(dir.File("empty.fzv"), {});
  WriteWholeFile(dir.File("empty.wav"), {});
  // Only the signature is real and zeros follow: enough for the message to name the format, but
  // nothing that can be described as audio, so stdout stays empty. The AIFF file below is made the
  // same way.
  WriteWholeFile(dir.File("flac.wav"), Concat({Bytes{'f', 'L', 'a', 'C', 0, 0, 0, 34}, Bytes(60)}));
  WriteWholeFile(dir.File("aiff.wav"), Concat({Bytes{'F', 'O', 'R', 'M', 0,   0,   0, 60, 'A', 'I',
                                                     'F', 'F', 'C', 'O', 'M', 'M', 0, 0,  0,   18},
                                               Bytes(60)}));
  // A folder with a dump file's extension passes the check of the name, so the refusal has to come
  // from opening it.
  std::filesystem::create_directory(dir.File("folder.fzv"));
  // The RIFF size of 4 covers just the word "WAVE": a well-formed start with no chunk after it,
  // hence the missing fmt chunk.
  WriteWholeFile(dir.File("notaudio.wav"),
                 Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  Bytes cut = NewStyleFile({});
  // 1010 bytes end inside the trailer, which takes up bytes 1000 to 1015, and fall short of one
  // block of 1024.
  cut.resize(1010);
  WriteWholeFile(dir.File("trunc1010.fzv"), cut);
  // The contents are a good voice dump, so the upper-case extension is the one thing that can be
  // refused.
  WriteWholeFile(dir.File("PIANO.FZV"), NewStyleFile({}));
  WriteWholeFile(dir.File("notes.txt"), Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  constexpr const char* kNoFmt = "Sorry, this wave file can't be read: it has no fmt chunk\n";
  // The space before the line break belongs to the text, and stderr is compared exactly.
  constexpr const char* kType = "Sorry, this program does not support this file type \n";
  const struct {
    const char* file;
    std::string err;
    // What libsndfile reads is described as audio on stdout as well.
    const char* audio = "";
    // A file described as audio is told about as asked, though a Send refuses it as it is.
    int status = 1;
  } cases[] = {
      {"x.fzp", "Sorry, this program does not support this file type,use another program \n"},
      {"stereo.wav",
       "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
       "uncompressed then try again\ntamblo: DIR/stereo.wav: 8000 Hz, stereo, 16-bit is not a "
       "WAV file the sampler takes as it is; --resample converts it to a 36000 Hz mono 16-bit "
       "voice\n",
       "audio:         WAV, 16-bit, 8000 Hz, stereo, 2 frames", 0},
      {"notaudio.wav",
       std::string(kNoFmt) +
           "tamblo: \"DIR/notaudio.wav\": the file is damaged, or is not a WAV file: open it in a "
           "sound editor and save it as WAV again\n"},
      {"trunc1010.fzv",
       "Can't read file header\ntamblo: \"DIR/trunc1010.fzv\": the file is 1010 bytes long, and "
       "a dump file holds at least one block of 1024 bytes: it was cut short, or is not a dump "
       "file\n"},
      // Old media often has upper-case names.
      {"PIANO.FZV", std::string(kType) +
                        "tamblo: \"DIR/PIANO.FZV\": the extension is read in lower case: "
                        "rename the file \"PIANO.fzv\"\n"},
      {"notes.txt",
       std::string(kType) +
           "tamblo: \"DIR/notes.txt\": this program reads dump files (.fzf, .fzv, .fzb, .fze) "
           "and mono 8- or 16-bit WAV files; with --resample, any audio file (.aif, .flac, .ogg, "
           ".mp3)\ntamblo: \"DIR/notes.txt\" can't be read as audio: it is in no audio format "
           "this program reads (WAV, AIFF, FLAC, Ogg, MP3 and others)\n"},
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
    EXPECT_EQ(r.exitStatus, c.status);
    // With no audio text expected, stdout must be empty: a refused file is told about on stderr
    // alone.
    if (*c.audio)
      EXPECT_TRUE(Has(r.out, c.audio)) << r.out;
    else
      EXPECT_EQ(r.out, "");
    std::string err = r.err;
    // The temporary folder differs from run to run, so each mention of it becomes "DIR" before the
    // comparison. The search starts again from the front each time and ends because the path is
    // gone once its last mention is replaced.
    for (size_t at; (at = err.find(dir.Path().string())) != std::string::npos;)
      err.replace(at, dir.Path().string().size(), "DIR");
    EXPECT_EQ(err, c.err);
  }
  // Leaving out the file is a mistake in the command line and gives 2, where a file that is
  // refused gives 1.
  EXPECT_EQ(RunTamblo("info").exitStatus, 2);
}

// The sampler holds 1024 KB of samples: a voice of more is said to be too large wherever its
// size is told, and one that fits is not.
TEST(SamplerMemory, AVoiceLargerThanTheSamplerHoldsIsSaidToBe) {
  TempDir dir;
  WriteWholeFile(dir.File("long.wav"), Mono16(36000, 720000));  // 20 s: 1407 wave blocks
  WriteWholeFile(dir.File("short.wav"), Mono16(36000, 36000));
  // 1407 / 1024 is 1.37, shown as 1.4. The convert and send steps below both expect this text;
  // info words it differently.
  const std::string excess =
      "1407 KB of samples: 1.4 times the sampler's memory (1024 KB), more than it can hold";

  const CommandResult info = RunTamblo("info " + Quoted(dir.File("long.wav")));
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  // 720000 frames of 2 bytes are 1440000 bytes, or 1406.25 blocks, rounded up to 1407; one more
  // block makes the 1408 in all.
  EXPECT_TRUE(Has(info.out,
                  "--resample:       36000 Hz mono, 720000 frames, 1408 blocks (1407 wave blocks), "
                  "20.00 s, 1440000 bytes of sampler memory (1.4 times the sampler's 1024 KB: more "
                  "than it holds)\n"))
      << info.out;
  // At half the rate the same 20 seconds take 720000 bytes, 704 blocks after rounding up, which
  // fits in 1024 KB. The line break right after "memory" shows that no remark about the size was
  // added.
  EXPECT_TRUE(Has(info.out, "(704 wave blocks), 20.00 s, 720000 bytes of sampler memory\n"))
      << info.out;

  const CommandResult convert = RunTamblo("convert --yes " + Quoted(dir.File("long.wav")) + " " +
                                          Quoted(dir.File("long.fzv")));
  EXPECT_EQ(convert.exitStatus, 0) << convert.err;
  // The exact comparison shows that the size is a warning and the only one: the file is still
  // written and the exit status is 0.
  EXPECT_EQ(convert.err, "tamblo: \"" + dir.File("long.fzv") + "\": " + excess + "\n");

  // Sends the file that the convert step above wrote, so the order of the two matters.
  const CommandResult send = RunTamblo("--simulator --yes send " + Quoted(dir.File("long.fzv")));
  EXPECT_EQ(send.exitStatus, 0) << send.err;
  // The two texts are searched for as one, so the warning has to come directly before the prompt
  // to set the sampler, while the user can still decide not to go on.
  EXPECT_TRUE(Has(send.err, "tamblo: " + excess + "\nSet FZ-1 to DATA DUMP")) << send.err;

  for (const char* args : {"info", "convert --yes", "--simulator --yes send"}) {
    SCOPED_TRACE(args);
    std::string command = std::string(args) + " " + Quoted(dir.File("short.wav"));
    // convert is the one command of the three that needs an output file as well.
    if (std::string(args).starts_with("convert"))
      command += " " + Quoted(dir.File("short.fzv"));
    const CommandResult fits = RunTamblo(command);
    EXPECT_EQ(fits.exitStatus, 0) << fits.err;
    // "more than it" occurs in both wordings, "more than it holds" and "more than it can hold", so
    // one search over both streams covers all three commands.
    EXPECT_FALSE(Has(fits.out + fits.err, "more than it")) << fits.out << fits.err;
  }
}

// "1 wave block", not "1 wave blocks"; a full dump's file is not a "full dump dump file".
TEST(InfoCommand, CountsAndKindsReadAsWords) {
  TempDir dir;
  // 100 frames at 36000 Hz become 25 at 9000 Hz. Their 50 bytes need one wave block, the count
  // that calls for the singular, and one more block makes 2.
  WriteWholeFile(dir.File("tiny.wav"), Mono16(36000, 100));
  DumpFixture full;
  full.dataType = kDataTypeFull;
  WriteWholeFile(dir.File("all.fzf"), NewStyleFile(full));
  const CommandResult tiny = RunTamblo("info " + Quoted(dir.File("tiny.wav")));
  EXPECT_TRUE(Has(tiny.out, "--resample=9000:  9000 Hz mono, 25 frames, 2 blocks (1 wave block),"))
      << tiny.out;
  const CommandResult all = RunTamblo("info " + Quoted(dir.File("all.fzf")));
  EXPECT_TRUE(Has(all.out, "kind:          full dump file, new style\n")) << all.out;
}

TEST(ConvertCommand, WavToVoiceDumpAndBack) {
  TempDir dir;
  WriteWholeFile(dir.File("piano.wav"), Mono16(44100, 3000));
  // The upper-case ".WAV" is not taken as a WAV file's extension when writing, so a voice dump
  // comes out and ".fzv" replaces it.
  const CommandResult there = RunTamblo("convert --yes " + Quoted(dir.File("piano.wav")) + " " +
                                        Quoted(dir.File("PIANO.WAV")));
  EXPECT_EQ(there.exitStatus, 0) << there.err;
  EXPECT_EQ(there.out, "wrote " + dir.File("PIANO.fzv") + "\n");
  const CommandResult back = RunTamblo("convert --yes " + Quoted(dir.File("PIANO.fzv")) + " " +
                                       Quoted(dir.File("back.wav")));
  EXPECT_EQ(back.exitStatus, 0) << back.err;
  // The full listing also shows that nothing was created under the typed name PIANO.WAV.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"PIANO.fzv", "back.wav", "piano.wav"}));
  // 3000 frames are 6000 bytes, which fill 6 blocks once rounded up. The way back yields those
  // whole blocks, 6144 bytes after a 44-byte header, not the original length.
  EXPECT_EQ(ReadWholeFile(dir.File("back.wav")).size(), 44 + 6 * 1024u);
}

TEST(ConvertCommand, ReplacesAnotherNameOnlyWithForce) {
  TempDir dir;
  WriteWholeFile(dir.File("piano.wav"), Mono16(8000, 100));
  WriteWholeFile(dir.File("piano.fzv"), {'o', 'l', 'd'});
  // The typed name ends in ".fzb", but a voice is stored as ".fzv". The file in the way is thus
  // one the user did not name, which is why --yes alone does not allow replacing it.
  const std::string args = Quoted(dir.File("piano.wav")) + " " + Quoted(dir.File("piano.fzb"));

  const CommandResult refused = RunTamblo("convert --yes " + args);
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_TRUE(Has(refused.err, "already exists. Replace it? No: give --force to allow it.\n"))
      << refused.err;
  // Still the 3 bytes of "old": the refusal came before the file was touched.
  EXPECT_EQ(ReadWholeFile(dir.File("piano.fzv")).size(), 3u);

  const CommandResult forced = RunTamblo("convert --yes --force " + args);
  EXPECT_EQ(forced.exitStatus, 0) << forced.err;
  // 100 frames are 200 bytes, one wave block, and with the block before it the new file has 2.
  EXPECT_EQ(ReadWholeFile(dir.File("piano.fzv")).size(), 2 * 1024u);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"piano.fzv", "piano.wav"}));
}

TEST(ConvertCommand, AFileThatCannotBeCreatedSaysWhichAndWhy) {
  TempDir dir;
  WriteWholeFile(dir.File("piano.wav"), Mono16(8000, 100));
  const CommandResult r = RunTamblo("convert --yes " + Quoted(dir.File("piano.wav")) + " " +
                                    Quoted(dir.File("no/such/folder/piano.fzv")));
  EXPECT_EQ(r.exitStatus, 1);
  // The sampler's 9000 Hz against 8000 Hz is a ratio of 1.125, about 2.04 semitones. The remark on
  // the rate belongs to the source and comes before the failure to create the destination; the
  // text is compared whole, so this order is fixed.
  EXPECT_EQ(r.err, "tamblo: " + dir.File("piano.wav") +
                       ": 8000 Hz plays at 9000 Hz on the sampler (2.0 semitones high); "
                       "--resample converts it\nFile error\ntamblo: \"" +
                       dir.File("no/such/folder/piano.fzv") + "\": No such file or directory\n");
  // The "wrote" line must not appear when no file was made.
  EXPECT_EQ(r.out, "");
}

// The voice's name is the WAV file's, cut to 12 bytes: before a UTF-8 character that would not
// fit whole, and anywhere in a name that is not UTF-8.
TEST(ConvertCommand, TheVoiceIsNamedAfterTheFileInTwelveBytes) {
  // "Klavierst" is 9 bytes, the two-byte character makes 11 and "c" 12, so "ke" is dropped. In the
  // last case 11 letters leave one byte, too few for a character of 3, and that byte stays zero;
  // the length is passed to std::string so that the zero is kept. "c" is written \x63 because the
  // escape before it would otherwise swallow it.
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
    // A folder for each case, since all of them write v.fzv and a second convert would find the
    // name taken.
    TempDir dir;
    WriteWholeFile(dir.File(c.stem + ".wav"), Mono16(9000, 100));
    const CommandResult r = RunTamblo("convert --yes " + Quoted(dir.File(c.stem + ".wav")) + " " +
                                      Quoted(dir.File("v.fzv")));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Bytes voice = ReadWholeFile(dir.File("v.fzv"));
    // Checked before the name is read out of block 0, so that a short file fails here and not by
    // reading past its end.
    ASSERT_GE(voice.size(), 1024u);
    const auto name = voice.begin() + voice_offset::kName;
    // Compared as hex, so that zeros and bytes that are not text can be seen in a failure.
    EXPECT_EQ(HexDump(Bytes(name, name + 12)), HexDump(Bytes(c.name.begin(), c.name.end())));
  }
}
