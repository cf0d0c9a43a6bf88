// Audio files that are damaged, odd or far too long, through the program as a user runs it: what
// it says about each (in its own words, never a library's), what it refuses before it decodes
// anything, and what it makes of samples that are no numbers.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "files/dump_file_layout.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/cli/run_tamblo.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

class AudioDamageCli : public ::testing::Test {
 protected:
  TambloRun Run(const Args& args) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string());
  }
  std::string File(const std::string& name) const { return m_work.File(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  TempDir m_work;
  TempDir m_config;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What only a library says; none of it may reach the user. Nor may a negative count.
void ExpectNoLibraryText(const TambloRun& run) {
  for (const char* text : {"Note:", "Internal error", "possibly a pipe", "Error in WAV", "-1-bit",
                           "Format not recognised", "unimplemented format"})
    EXPECT_FALSE(Has(run.err + run.out, text)) << text << " in:\n" << run.err << run.out;
  for (size_t at = run.out.find(" -"); at != std::string::npos; at = run.out.find(" -", at + 1))
    EXPECT_FALSE(at + 2 < run.out.size() &&
                 std::isdigit(static_cast<unsigned char>(run.out[at + 2])))
        << run.out;
}

size_t LongestZeroRun(const std::vector<int16_t>& samples) {
  size_t longest = 0;
  size_t run = 0;
  for (const int16_t sample : samples) {
    run = sample == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

constexpr double kPi = 3.14159265358979323846;
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

TEST_F(AudioDamageCli, ASampleThatIsNoNumberIsTakenAsZeroAndNamed) {
  // A 440 Hz sine of 1 s with one NaN: before, 639 samples around it came out as 0.
  ASSERT_TRUE(WriteAudio(File("one.wav"), kFloatWav, 44100, 1, 44100, [](int64_t i, int) {
    return i == 20000 ? std::numeric_limits<double>::quiet_NaN()
                      : 0.5 * std::sin(2 * kPi * 440 * static_cast<double>(i) / 44100);
  }));
  const TambloRun run = Run({"convert", "--resample", "one.wav", "out.wav"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "one.wav: 44100 Hz mono 32-bit float WAV made into a 36000 Hz mono voice of 36000 "
            "frames (1.00 s), 1 sample that was no number (NaN or infinity) taken as 0\n");
  const std::vector<int16_t> samples = Wav16Samples(ReadWholeFile(File("out.wav")));
  ASSERT_EQ(samples.size(), 36000u);
  // The sine crosses zero at about 1250 steps a sample: a run of zeros is the NaN's doing.
  EXPECT_LE(LongestZeroRun(samples), 1u);
  EXPECT_GT(PeakOf(samples), 16000);
}

TEST_F(AudioDamageCli, AFileWithNoSampleThatIsANumberIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    int channels;
    std::function<double(int64_t, int)> sample;
  } cases[] = {
      {"nan.wav", 1, [nan](int64_t, int) { return nan; }},
      {"inf.wav", 1, [inf](int64_t i, int) { return i % 2 ? inf : -inf; }},
      // --channel left takes only the left, which holds nothing but NaN.
      {"left.wav", 2, [nan](int64_t, int c) { return c == 0 ? nan : 0.25; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteAudio(File(c.name), kFloatWav, 44100, c.channels, 4410, c.sample));
    for (const char* out : {"out.wav", "out.fzv"}) {
      const TambloRun run = Run({"convert", "--resample", "--channel", "left", c.name, out});
      EXPECT_EQ(run.status, 1);
      // A WAV file is streamed: its partial file was begun, and the last line says it went.
      const std::string removed =
          std::string(out) == "out.wav"
              ? std::string("tamblo: \"out.wav.partial\", the part written, removed; \"") + c.name +
                    "\" is as it was\n"
              : "";
      EXPECT_EQ(run.err, std::string("tamblo: \"") + c.name +
                             "\" can't be read as audio: none of its 4410 samples is a number "
                             "(each is NaN or infinite), so there is no sound to make a voice "
                             "of\n" +
                             removed);
      EXPECT_FALSE(Exists(out));
      EXPECT_FALSE(Exists(std::string(out) + ".partial"));
    }
  }
}

// A header that declares a long file, with a hole for its samples: nothing to read, nothing on
// the disk, and the size the program has to judge it by.
void WriteLongWav(const std::string& path, uint32_t rate, uint32_t frames) {
  const uint32_t bytes = frames * 2;
  WriteWholeFile(path, RiffWave({PcmFmt(1, rate, 16), DataChunk({}, bytes)}));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) + bytes);
}

TEST_F(AudioDamageCli, WorkThatCanOnlyFailIsRefusedBeforeAnythingIsDecoded) {
  WriteLongWav(File("hour.wav"), 44100, 3600 * 44100);
  WriteLongWav(File("slow.wav"), 1, 60000);  // 2.16e9 frames at 36000 Hz: past 4 GiB
  const std::string tooLong =
      "Sorry, this wave file is too long: it needs 253125 wave blocks, a voice holds at most "
      "65534\n"
      "tamblo: \"hour.wav\" lasts 3600.00 s, and a voice at 36000 Hz holds at most 932.04 s; "
      "--resample=9000 makes a voice that fits; nothing was read\n";
  const struct {
    Args args;
    std::string err;
    const char* notMade;
  } cases[] = {
      {{"convert", "--resample", "hour.wav", "hour.fzv"}, tooLong, "hour.fzv"},
      {{"--simulator", "--yes", "send", "--resample", "hour.wav"}, tooLong, ""},
      {{"convert", "--resample", "slow.wav", "slow-out.wav"},
       "tamblo: \"slow-out.wav\": File too large\n"
       "tamblo: at 36000 Hz \"slow.wav\" makes 2160000000 frames, and a 16-bit WAV file holds at "
       "most 2147483629 (4 GiB); nothing was written\n",
       "slow-out.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 2]);
    const auto start = std::chrono::steady_clock::now();
    const TambloRun run = Run(c.args);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    // Decoding the hour took 2.5 s, and the 4 GiB file longer; a header is read in milliseconds.
    EXPECT_LT(seconds, 1.0);
    std::printf("refused in %.3f s\n", seconds);
    if (*c.notMade) {
      EXPECT_FALSE(Exists(c.notMade));
      EXPECT_FALSE(Exists(std::string(c.notMade) + ".partial"));
    }
  }
  // What fits at a lower rate is made.
  const TambloRun run = Run({"info", "hour.wav"});
  EXPECT_TRUE(Has(
      run.out, "--resample=9000:  9000 Hz mono, 32400000 frames, 63283 blocks (63282 wave blocks)"))
      << run.out;
}

// The Ogg CRC of a page (polynomial 0x04C11DB7, no reflection), computed with its own field 0.
uint32_t OggCrc(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Puts `granule` into the last page of an Ogg file and makes its CRC right again: the length
// libsndfile reads from it is then whatever the granule says.
void SetLastGranule(std::vector<uint8_t>& ogg, uint64_t granule) {
  constexpr size_t kGranuleAt = 6;
  constexpr size_t kCrcAt = 22;
  size_t last = 0;
  for (size_t i = 0; i + 4 <= ogg.size(); ++i)
    if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S')
      last = i;
  for (size_t b = 0; b < 8; ++b)
    ogg[last + kGranuleAt + b] = static_cast<uint8_t>(granule >> (8 * b));
  for (size_t b = 0; b < 4; ++b)
    ogg[last + kCrcAt + b] = 0;
  const uint32_t crc = OggCrc(ogg.data() + last, ogg.size() - last);
  for (size_t b = 0; b < 4; ++b)
    ogg[last + kCrcAt + b] = static_cast<uint8_t>(crc >> (8 * b));
}

TEST_F(AudioDamageCli, AFrameCountNoFileMeansIsNamedAsTheFilesFaultNeverPrintedNegative) {
  ASSERT_TRUE(WriteAudio(File("good.opus"), SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, 48000,
                         [](int64_t i, int) { return 0.3 * std::sin(static_cast<double>(i)); }));
  const std::vector<uint8_t> good = ReadWholeFile(File("good.opus"));
  for (const uint64_t granule : {0x4000000000000000ull, 0x7000000000000000ull}) {
    SCOPED_TRACE(granule);
    std::vector<uint8_t> damaged = good;
    SetLastGranule(damaged, granule);
    WriteWholeFile(File("damaged.opus"), damaged);
    const TambloRun run = Run({"info", "damaged.opus"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out,
                    "audio:         Ogg, Opus, 48000 Hz, mono, length unknown: the file's header "
                    "gives a frame count no file can hold (it is damaged, or does not say)\n"))
        << run.out;
    EXPECT_FALSE(Has(run.out, "blocks")) << run.out;
    ExpectNoLibraryText(run);
  }
}

Bytes WithFmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align) {
  return RiffWave({FmtChunk(tag, channels, rate, bits, align), DataChunk(Ramp16(1000))});
}

TEST_F(AudioDamageCli, EachLineSaysInWordsWhatIsWrongWithTheFile) {
  Bytes mpegLike = {0xFF, 0xFB, 0x90, 0x00};
  for (uint32_t i = 0; i < 20000; ++i)
    mpegLike.push_back(static_cast<uint8_t>((i * 2654435761u) >> 13));
  const struct {
    const char* name;
    Bytes bytes;
    Args args;
    std::string err;  // all of standard error
  } cases[] = {
      {"rate0.wav",
       WithFmt(1, 1, 0, 16, 2),
       {"convert", "--resample", "rate0.wav", "o.wav"},
       "tamblo: \"rate0.wav\" can't be read as audio: its fmt chunk gives a sample rate of 0 Hz, "
       "which no WAV file has: the header is damaged\n"},
      {"bits.wav",
       WithFmt(1, 1, 44100, 0xFFFF, 2),
       {"send", "--simulator", "--yes", "bits.wav"},
       "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
       "uncompressed then try again\n"
       "tamblo: bits.wav: its fmt chunk gives 65535 bits a sample, which no WAV file has: the "
       "header is damaged\n"},
      {"none.wav",
       WithFmt(1, 0, 44100, 16, 2),
       {"convert", "--resample", "none.wav", "o.wav"},
       "tamblo: \"none.wav\" can't be read as audio: its fmt chunk gives 0 channels, which no "
       "WAV file has: the header is damaged\n"},
      {"align.wav",
       WithFmt(1, 1, 44100, 16, 0xFFFC),
       {"convert", "align.wav", "o.fzv"},
       "Sorry, this wave file can't be read: its block align is -4\n"
       "tamblo: \"align.wav\": its fmt chunk says a frame takes 65532 bytes, where 1 channel of "
       "16 bits takes 2: the header is damaged\n"},
      // Taken for an MPEG stream by libsndfile, whose decoder then prints on stderr.
      {"mpeg.wav",
       mpegLike,
       {"convert", "--resample", "mpeg.wav", "o.wav"},
       "tamblo: \"mpeg.wav\" can't be read as audio: it begins like MPEG audio, but no MPEG "
       "frame in it can be decoded: it is damaged, or not audio at all\n"},
      {"empty.flac",
       {},
       {"convert", "--resample", "empty.flac", "o.wav"},
       "tamblo: \"empty.flac\" can't be read as audio: the file is empty\n"},
      {"text.flac",
       Bytes(300, 'a'),
       {"convert", "--resample", "text.flac", "o.wav"},
       "tamblo: \"text.flac\" can't be read as audio: it is in no audio format this program reads "
       "(WAV, AIFF, FLAC, Ogg, MP3 and others)\n"},
  };
  // A folder by an audio file's name is no file at all.
  std::filesystem::create_directory(File("folder.flac"));
  const TambloRun folder = Run({"convert", "--resample", "folder.flac", "o.wav"});
  EXPECT_EQ(folder.err, "tamblo: \"folder.flac\" can't be read as audio: Is a directory\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "\n" +
                 HexDump(c.bytes.data(), std::min<size_t>(48, c.bytes.size())));
    WriteWholeFile(File(c.name), c.bytes);
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    ExpectNoLibraryText(run);
    EXPECT_FALSE(Exists("o.wav"));
    EXPECT_FALSE(Exists("o.fzv"));
    // info reads the same file the same way, and no library speaks there either.
    const TambloRun info = Run({"info", c.name});
    ExpectNoLibraryText(info);
    // Neither a dump nor audio: after the refusal, the same reason.
    if (std::string(c.name).ends_with(".flac")) {
      EXPECT_TRUE(Has(info.err, c.err)) << info.err;
    }
  }
}

// libmpg123 searches past a file's start for a frame: a picture renamed .mp3 (here a PNG
// file's start in front of real MP3 frames) is refused as what it is, not described as MPEG.
TEST_F(AudioDamageCli, APictureNamedMp3IsNotAudio) {
  if (!WriteAudio(File("tune.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 44100,
                  [](int64_t i, int) { return 0.5 * std::sin(i / 10.0); }))
    GTEST_SKIP() << "this libsndfile does not write MP3";
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                     0,    0,   0,   8,   0,    0,    0,    8,    8, 0, 0, 0,  0,   0,   0,   0};
  Bytes picture = png;
  const Bytes tune = ReadWholeFile(File("tune.mp3"));
  picture.insert(picture.end(), tune.begin(), tune.end());
  WriteWholeFile(File("picture.mp3"), picture);

  const TambloRun real = Run({"info", "tune.mp3"});
  EXPECT_EQ(real.status, 0) << real.err;
  EXPECT_TRUE(Has(real.out, "audio:         MP3, Layer III, 44100 Hz, mono, ")) << real.out;
  const std::string reason =
      "tamblo: \"picture.mp3\" can't be read as audio: this is a PNG picture, not audio\n";
  for (const Args& args :
       {Args{"info", "picture.mp3"}, Args{"convert", "--resample", "picture.mp3", "o.wav"},
        Args{"send", "--simulator", "--yes", "--resample", "picture.mp3"}}) {
    SCOPED_TRACE(args[0]);
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with(reason)) << run.err;
    ExpectNoLibraryText(run);
  }
  EXPECT_FALSE(Exists("o.wav"));
}

TEST_F(AudioDamageCli, AVoiceOfNoBlocksIsSaidToBeOne) {
  DumpFixture one;
  one.totalBlocks = 1;
  one.waveBlocks = 0;
  Bytes file = NewStyleFile(one);
  // The trailer's count says there is not even the block that holds it.
  file[kTrailerOffset + trailer_offset::kTotalBlocks] = 0;
  file[kTrailerOffset + trailer_offset::kTotalBlocks + 1] = 0;
  WriteWholeFile(File("empty.fzv"), file);
  const TambloRun run = Run({"info", "empty.fzv", "--picture", "empty.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err,
                  "tamblo: \"empty.fzv\" is a voice of no blocks, not even its parameter block: "
                  "there is no waveform to draw.\n"))
      << run.err;
  EXPECT_FALSE(Exists("empty.png"));
}

}  // namespace
