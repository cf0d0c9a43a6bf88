// Audio files of every kind the sampler's users hold, made into voices: the length at the new
// rate, the pitch kept, the channels mixed or chosen, the dither, clipping and normalising, and
// files that cannot be read.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "audio/prepare_to_wav.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

struct SoxInput {
  const char* name;     // the file sox writes
  const char* options;  // sox's output options
  int rate;
  int frames;
  int targetRate;
};

void PrintTo(const SoxInput& c, std::ostream* os) {
  *os << c.name << " -> " << c.targetRate;
}

// Half a second of a 440 Hz sine at -3 dBFS, in each format.
const SoxInput kSoxInputs[] = {
    {"s16_44100_stereo.wav", "-r 44100 -c 2 -b 16", 44100, 22050, 36000},
    {"s24_48000_stereo.wav", "-r 48000 -c 2 -b 24", 48000, 24000, 36000},
    {"s32_96000_mono.wav", "-r 96000 -c 1 -b 32", 96000, 48000, 36000},
    {"f32_44100_stereo.wav", "-r 44100 -c 2 -e floating-point -b 32", 44100, 22050, 18000},
    {"u8_22050_mono.wav", "-r 22050 -c 1 -b 8", 22050, 11025, 9000},
    {"s24_44100_6ch.wav", "-r 44100 -c 6 -b 24", 44100, 22050, 36000},  // extensible
    {"s16_48000_stereo.aiff", "-r 48000 -c 2 -b 16", 48000, 24000, 36000},
    {"s24_44100_stereo.flac", "-r 44100 -c 2 -b 24", 44100, 22050, 36000},
    {"s16_32000_mono.flac", "-r 32000 -c 1 -b 16", 32000, 16000, 18000},
    {"vorbis_44100_stereo.ogg", "-r 44100 -c 2", 44100, 22050, 36000},
};

class SoxInputs : public ::testing::TestWithParam<SoxInput> {};

TEST_P(SoxInputs, KeepTheirLengthAndPitchAtTheSamplersRate) {
  const SoxInput& c = GetParam();
  TempDir dir;
  const std::string path = dir.File(c.name);
  std::string error;
  // The rate on the input side too, so that sox makes the samples at that rate.
  ASSERT_TRUE(RunSox("-r " + std::to_string(c.rate) + " -n " + std::string(c.options) + " " + path +
                         " synth " + std::to_string(c.frames) + "s sine 440 gain -3",
                     error))
      << error;

  PrepareOptions options;
  options.targetRate = c.targetRate;
  std::vector<uint8_t> image;
  PrepareReport report;
  ASSERT_TRUE(PrepareWavImage(path, options, image, report, error)) << error;
  EXPECT_EQ(report.input.sampleRate, c.rate);
  EXPECT_EQ(Wav16Rate(image), static_cast<uint32_t>(c.targetRate));

  const std::vector<int16_t> samples = Wav16Samples(image);
  const double expected = std::round(static_cast<double>(c.frames) * c.targetRate / c.rate);
  EXPECT_NEAR(static_cast<double>(samples.size()), expected, 1.0);
  EXPECT_EQ(report.frames, static_cast<int64_t>(samples.size()));
  EXPECT_NEAR(MeasuredFrequency(samples, c.targetRate), 440.0, 1.0);
  // -3 dBFS is 23197; the mix of equal channels keeps it (Vorbis within its loss).
  EXPECT_NEAR(PeakOf(samples, samples.size() / 4), 23197, 1200);
  EXPECT_EQ(report.clipped, 0);
  EXPECT_TRUE(report.dithered);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoxInputs, ::testing::ValuesIn(kSoxInputs), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == '.')
      ch = '_';
  return name;
});

constexpr double kPi = 3.14159265358979323846;

std::vector<int16_t> Prepared(const std::string& path, const PrepareOptions& options,
                              PrepareReport& report) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(PrepareWavImage(path, options, image, report, error)) << error;
  return Wav16Samples(image);
}

// Left a 1 kHz sine, right its negative: the mix is silence, either side alone the sine.
TEST(Channels, MixCancelsOppositeChannelsAndLeftOrRightTakesOne) {
  TempDir dir;
  const std::string path = dir.File("opposite.wav");
  ASSERT_TRUE(
      WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 48000, [](int64_t i, int c) {
        const double v = 0.5 * std::sin(2 * kPi * 1000.0 * i / 48000.0);
        return c == 0 ? v : -v;
      }));
  const struct {
    ChannelChoice choice;
    int peakAtLeast;
    int peakAtMost;
  } cases[] = {
      {ChannelChoice::kMix, 0, 1},  // dither alone: within one step
      {ChannelChoice::kLeft, 16000, 16500},
      {ChannelChoice::kRight, 16000, 16500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    PrepareOptions options;
    options.channel = c.choice;
    PrepareReport report;
    const std::vector<int16_t> samples = Prepared(path, options, report);
    ASSERT_EQ(samples.size(), 36000u);
    const int peak = PeakOf(samples, 100);
    EXPECT_GE(peak, c.peakAtLeast);
    EXPECT_LE(peak, c.peakAtMost);
  }
}

// 16-bit mono at the sampler's rate passes bit for bit; a signal finer than one 16-bit step is
// dithered into steps of at most one, on average where it was.
TEST(Dither, OnlyWhereBitsAreLost) {
  TempDir dir;
  const std::string exact = dir.File("exact.wav");
  ASSERT_TRUE(WriteAudio(exact, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 36000, 1, 5000,
                         [](int64_t i, int) { return ((i * 37) % 2001 - 1000) / 32768.0; }));
  PrepareReport report;
  std::vector<int16_t> samples = Prepared(exact, PrepareOptions{}, report);
  EXPECT_FALSE(report.dithered);
  ASSERT_EQ(samples.size(), 5000u);
  for (size_t i = 0; i < samples.size(); ++i)
    ASSERT_EQ(samples[i], static_cast<int16_t>((static_cast<int64_t>(i) * 37) % 2001 - 1000))
        << "at " << i;

  const std::string fine = dir.File("fine.wav");
  ASSERT_TRUE(WriteAudio(fine, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 36000, 1, 36000,
                         [](int64_t, int) { return 0.25 / 32768.0; }));
  samples = Prepared(fine, PrepareOptions{}, report);
  EXPECT_TRUE(report.dithered);
  ASSERT_EQ(samples.size(), 36000u);
  double sum = 0;
  int nonzero = 0;
  for (const int16_t s : samples) {
    ASSERT_LE(std::abs(static_cast<int>(s)), 1);
    sum += s;
    nonzero += s != 0;
  }
  EXPECT_NEAR(sum / samples.size(), 0.25, 0.02);
  EXPECT_GT(nonzero, 9000) << "the signal was rounded away instead of dithered";
}

// A float file at twice full scale: clipped and counted; with normalize, scaled to -0.1 dBFS.
TEST(Level, BeyondFullScaleIsClippedOrNormalized) {
  TempDir dir;
  const std::string path = dir.File("loud.wav");
  ASSERT_TRUE(
      WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 36000, 1, 36000,
                 [](int64_t i, int) { return 2.0 * std::sin(2 * kPi * 500.0 * i / 36000); }));
  PrepareReport report;
  std::vector<int16_t> samples = Prepared(path, PrepareOptions{}, report);
  EXPECT_GT(report.clipped, 10000);
  EXPECT_NE(ClippedText("loud.wav", report), "");
  EXPECT_EQ(PeakOf(samples), 32768);

  PrepareOptions normalize;
  normalize.normalize = true;
  samples = Prepared(path, normalize, report);
  EXPECT_EQ(report.clipped, 0);
  EXPECT_EQ(ClippedText("loud.wav", report), "");
  // -0.1 dBFS of 32767 is 32393.
  EXPECT_NEAR(PeakOf(samples), 32393, 3);
  EXPECT_NEAR(MeasuredFrequency(samples, 36000), 500.0, 0.5);
}

// MP3, where the installed libsndfile has it: the encoder's padding makes the length
// approximate, the pitch is kept.
TEST(Mp3, IsReadWhereLibsndfileHasIt) {
  TempDir dir;
  const std::string path = dir.File("tune.mp3");
  if (!WriteAudio(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 44100,
                  [](int64_t i, int) { return 0.5 * std::sin(2 * kPi * 440.0 * i / 44100); }))
    GTEST_SKIP() << "this libsndfile does not write MP3";
  PrepareReport report;
  const std::vector<int16_t> samples = Prepared(path, PrepareOptions{}, report);
  EXPECT_EQ(report.input.container, "MP3");
  EXPECT_EQ(report.input.encoding, "Layer III");
  EXPECT_NEAR(static_cast<double>(samples.size()), 36000.0, 36000 * 0.05);
  EXPECT_NEAR(MeasuredFrequency(samples, 36000), 440.0, 1.0);
}

TEST(Unreadable, FilesGiveLibsndfilesReason) {
  TempDir dir;
  WriteWholeFile(dir.File("noise.flac"), std::vector<uint8_t>(3000, 0x5A));
  WriteWholeFile(dir.File("empty.wav"), {});
  for (const char* name : {"noise.flac", "empty.wav", "absent.aiff"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> image;
    PrepareReport report;
    std::string error;
    EXPECT_FALSE(PrepareWavImage(dir.File(name), PrepareOptions{}, image, report, error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(image.empty());
  }
}

}  // namespace
