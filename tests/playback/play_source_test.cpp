// What plays of each kind of file: a voice dump at its rate code's rate for its parameter block's
// frame count, a short file as far as it holds, a bank's wave blocks as one stream, audio files
// at their own rate and channels; and what is refused, with the reason.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/voice_params.h"
#include "playback/open_play_source.h"
#include "sim/simulated_sampler.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "transfer/le_bytes.h"

namespace {

std::vector<float> ReadAll(PlaySource& source) {
  std::vector<float> all, piece(1000 * size_t(source.Facts().channels));
  while (const size_t n = source.Read(piece.data(), 1000))
    all.insert(all.end(), piece.begin(), piece.begin() + long(n) * source.Facts().channels);
  return all;
}

TEST(PlaySource, AVoiceDumpPlaysAtItsRateCodesRateForItsFrameCount) {
  TempDir dir;
  struct Case {
    uint8_t rateCode;
    int rate;
  };
  for (const Case c : {Case{0, 36000}, Case{1, 18000}, Case{2, 9000}}) {
    SCOPED_TRACE(c.rate);
    SimDump dump = MakeVoiceDump(3, 440.0, 36000);
    dump.blocks[0].bytes[voice_offset::kRateCode] = c.rateCode;
    // Fewer frames than the wave blocks hold: the rest of the last block is not the voice's.
    StoreU32(dump.blocks[0].bytes.data() + voice_offset::kFrames, 1000);
    StoreU16(dump.blocks[2].bytes.data() + 2 * 3, 0x8001);  // frame 512 + 3: -32767
    const std::string path = dir.File(std::string("v").append(std::to_string(c.rate)) + ".fzv");
    ASSERT_TRUE(SaveDumpFile(path, dump));
    std::string error;
    auto source = OpenPlaySource(path, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Facts().rate, c.rate);
    EXPECT_EQ(source->Facts().frames, 1000);
    EXPECT_EQ(source->Facts().name, "SINE");
    EXPECT_EQ(source->Facts().kind, "voice");
    const std::vector<float> all = ReadAll(*source);
    ASSERT_EQ(all.size(), 1000u);
    EXPECT_FLOAT_EQ(all[515], -32767 / 32768.0f);
    EXPECT_EQ(source->StopProblem(), "");
  }
}

TEST(PlaySource, AShortFilePlaysWhatItHoldsAndSaysWhereItStopped) {
  TempDir dir;
  const SimDump dump = MakeVoiceDump(8, 440.0, 36000);
  const std::string path = dir.File("short.fzv");
  ASSERT_TRUE(SaveDumpFile(path, dump));
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  bytes.resize(1024 + 3 * 1024 + 100);  // three wave blocks and 50 samples of the fourth
  WriteWholeFile(path, bytes);
  std::string error;
  auto source = OpenPlaySource(path, error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->Facts().frames, 8 * 512);
  EXPECT_EQ(ReadAll(*source).size(), 3u * 512 + 50);
  EXPECT_EQ(source->StopProblem(),
            "the file ends after 0.04 s of its 0.11 s: played what it holds");
}

TEST(PlaySource, ABanksWaveBlocksPlayAsOneStreamAtTheFirstVoicesRate) {
  TempDir dir;
  SimDump bank = MakeBankDump();  // 2 voices in one block, 1 bank block, 4 wave blocks
  bank.blocks[0].bytes[voice_offset::kRateCode] = kRateCode18k;
  for (size_t b = 2; b < bank.blocks.size(); ++b)
    StoreU16(bank.blocks[b].bytes.data(), static_cast<uint16_t>(1000 * b));
  const std::string path = dir.File("bank.fzb");
  ASSERT_TRUE(SaveDumpFile(path, bank));
  std::string error;
  auto source = OpenPlaySource(path, error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->Facts().rate, 18000);
  EXPECT_EQ(source->Facts().frames, 4 * 512);
  EXPECT_EQ(source->Facts().note,
            "the bank's 4 wave blocks play as one stream at the first voice's rate, 18000 Hz");
  const std::vector<float> all = ReadAll(*source);
  ASSERT_EQ(all.size(), 4u * 512);
  for (size_t b = 0; b < 4; ++b)
    EXPECT_FLOAT_EQ(all[512 * b], 1000.0f * float(b + 2) / 32768.0f);
}

TEST(PlaySource, AudioFilesPlayAtTheirOwnRateAndChannels) {
  TempDir dir;
  const std::string path = dir.File("stereo.wav");
  WriteWholeFile(path, RiffWave({PcmFmt(2, 44100, 16), DataChunk(Ramp16(200))}));
  std::string error;
  auto source = OpenPlaySource(path, error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->Facts().rate, 44100);
  EXPECT_EQ(source->Facts().channels, 2);
  EXPECT_EQ(source->Facts().frames, 100);
  const std::vector<float> all = ReadAll(*source);
  ASSERT_EQ(all.size(), 200u);
  EXPECT_FLOAT_EQ(all[3], 3 / 32768.0f);  // right channel of frame 1
}

TEST(PlaySource, WhatHoldsNoSoundIsRefusedWithTheReason) {
  TempDir dir;
  const std::string effect = dir.File("fx.fze");
  ASSERT_TRUE(SaveDumpFile(effect, MakeEffectDump()));
  const std::string text = dir.File("notes.txt");
  WriteWholeFile(text, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{effect, "an effect dump holds settings, no sound to play"},
                        Case{text, "\"" + text + "\" can't be read as audio: "},
                        Case{dir.File("missing.fzv"), "Could"}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(OpenPlaySource(c.path, error));
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
  }
}

}  // namespace
