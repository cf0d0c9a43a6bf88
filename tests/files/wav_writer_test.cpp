// A received voice stored as a WAV file: the 44-byte header from the parameter block, then every
// later block as it came.
#include <gtest/gtest.h>

#include "files/voice_params.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/le_bytes.h"

namespace {

// Stores a voice of `waveBlocks` wave blocks, whose parameter block holds `end` at bytes 12-15
// and `rateCode` at byte 177, as `typed`; returns the status of the whole receive.
DumpStatus StoreVoice(const std::string& typed, uint32_t end, uint8_t rateCode, int waveBlocks) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.AddFileAnswer(typed);
  CFileEndpoint destination(EndpointRole::kDestination, context);
  if (destination.Open() != DUMP_OK)
    return DUMP_FAILED;
  DumpHeader header{};
  header.dataType = kDataTypeVoice;
  header.voiceCount = 1;
  header.waveBlocks = static_cast<uint16_t>(waveBlocks);
  header.totalBlocks = static_cast<uint16_t>(waveBlocks + 1);
  if (destination.WriteHeader(header) != DUMP_OK)
    return DUMP_FAILED;
  DumpBlock block;
  block.bytes.fill(0x5A);
  StoreU32(block.bytes.data() + voice_offset::kEnd, end);
  block.bytes[voice_offset::kRateCode] = rateCode;
  if (const DumpStatus status = destination.WriteBlock(&block); status != DUMP_OK)
    return status;
  for (int i = 0; i < waveBlocks; ++i) {
    block.bytes.fill(static_cast<uint8_t>(i + 1));
    if (const DumpStatus status = destination.WriteBlock(&block); status != DUMP_OK)
      return status;
  }
  return destination.Close();
}

}  // namespace

TEST(WavWrite, HeaderFromTheParameterBlockThenTheBlocksAsReceived) {
  struct Case {
    uint8_t rateCode;
    const char* rate;  // the sample rate and the byte rate, as stored
  };
  const Case cases[] = {
      {0, "A0 8C 00 00 40 19 01 00"},  // 36000
      {1, "50 46 00 00 A0 8C 00 00"},  // 18000
      {2, "28 23 00 00 50 46 00 00"},  // 9000
      {7, "28 23 00 00 50 46 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rateCode));
    TempDir dir;
    ASSERT_EQ(StoreVoice(dir.File("v.wav"), 1000, c.rateCode, 2), DUMP_OK);
    const Bytes stored = ReadWholeFile(dir.File("v.wav"));
    // 1000 frames declared, whatever the file holds after the header: 2 blocks of 1024 bytes.
    const Bytes header =
        FromHex(std::string("52 49 46 46 F4 07 00 00 57 41 56 45 66 6D 74 20") +
                "10 00 00 00 01 00 01 00" + c.rate + "02 00 10 00 64 61 74 61 D0 07 00 00");
    ASSERT_EQ(stored.size(), 44 + 2 * kDumpBlockSize);
    EXPECT_EQ(HexDump(stored.data(), 44), HexDump(header));
    EXPECT_EQ(stored[44], 1);
    EXPECT_EQ(stored[44 + kDumpBlockSize], 2);
    EXPECT_EQ(stored.back(), 2);
  }
}

// A voice made from a WAV file of 0 or 1 frames counts -2 or -1 frames: it declares no samples
// rather than almost 4 GB of them, so that readers take the file; 2 frames and more as before.
TEST(WavWrite, AVoiceOfFewerThanTwoFramesDeclaresNoSamples) {
  struct Case {
    uint32_t end;
    const char* sizes;  // the RIFF size at 4 and the data size at 40
  };
  const Case cases[] = {
      {0xFFFFFFFEu, "24 00 00 00 00 00 00 00"},  // -2
      {0xFFFFFFFFu, "24 00 00 00 00 00 00 00"},  // -1
      {0, "24 00 00 00 00 00 00 00"},
      {1, "26 00 00 00 02 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    TempDir dir;
    ASSERT_EQ(StoreVoice(dir.File("v.wav"), c.end, 1, 1), DUMP_OK);
    const Bytes stored = ReadWholeFile(dir.File("v.wav"));
    ASSERT_EQ(stored.size(), 44 + kDumpBlockSize);
    Bytes sizes(stored.begin() + 4, stored.begin() + 8);
    sizes.insert(sizes.end(), stored.begin() + 40, stored.begin() + 44);
    EXPECT_EQ(HexDump(sizes), HexDump(FromHex(c.sizes))) << HexDump(stored.data(), 44);
  }
}

TEST(WavWrite, OnlyAVoiceCanBeStoredAsWav) {
  TempDir dir;
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.AddFileAnswer(dir.File("bank.wav"));
  CFileEndpoint destination(EndpointRole::kDestination, context);
  ASSERT_EQ(destination.Open(), DUMP_OK);
  DumpHeader header{};
  header.dataType = kDataTypeBank;
  EXPECT_EQ(destination.WriteHeader(header), DUMP_FAILED);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"SORRY, Can only VOICE DUMP to a WAV file"});
  EXPECT_TRUE(dir.List().empty());
}

TEST(WavWrite, WavToVoiceAndBackKeepsTheSamplesAndDropsTwoFrames) {
  TempDir dir;
  const Bytes original = Mono16(44100, 1000);
  WriteWholeFile(dir.File("piano.wav"), original);
  ASSERT_EQ(ConvertFile(dir.File("piano.wav"), dir.File("piano")).status, DUMP_OK);
  ASSERT_EQ(ConvertFile(dir.File("piano.fzv"), dir.File("again.wav")).status, DUMP_OK);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"again.wav", "piano.fzv", "piano.wav"}));

  const Bytes again = ReadWholeFile(dir.File("again.wav"));
  ASSERT_EQ(again.size(), 44 + 2 * kDumpBlockSize);
  EXPECT_EQ(LoadU32(&again[40]), 998u * 2);  // N - 2 frames declared
  EXPECT_EQ(LoadU32(&again[24]), 36000u);    // 44100 has rate code 0
  // The samples went across unchanged; the last block was filled from what the buffer held.
  EXPECT_EQ(HexDump(&again[44], 2000), HexDump(&original[44], 2000));
}
