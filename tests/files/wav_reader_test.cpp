// WAV files sent as a voice: the chunk walk, the counts, the made-up parameter block, the wave
// blocks and the files that are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/voice_params.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/le_bytes.h"

namespace {
Chunk List(size_t size) {
  return {"LIST", Bytes(size, 'L'), std::nullopt};
}
}  // namespace

TEST(WavRead, ChunkWalkCountsAndRateCode) {
  struct Case {
    const char* what;
    Bytes file;
    uint32_t frames;
    uint16_t waveBlocks;
    uint8_t rateCode;
    uint64_t sparseSize = 0;  // the file made this long, its samples zero, without writing them
  };
  const Case cases[] = {
      {"16-bit 1000 frames", Mono16(44100, 1000), 1000, 2, 0},
      {"8-bit 1000 frames", RiffWave({PcmFmt(1, 11025, 8), DataChunk(Bytes(1000, 128))}), 1000, 2,
       2},
      {"rate 13999", Mono16(13999, 512), 512, 1, 2},
      {"rate 14000", Mono16(14000, 513), 513, 2, 1},
      {"rate 22050", Mono16(22050, 10), 10, 1, 1},
      {"rate 27000", Mono16(27000, 10), 10, 1, 1},
      {"rate 27001", Mono16(27001, 10), 10, 1, 0},
      {"empty data chunk", Mono16(44100, 0), 0, 0, 0},
      {"odd list chunk between fmt and data",
       RiffWave({PcmFmt(1, 22050, 16), List(7), DataChunk(Ramp16(600))}), 600, 2, 1},
      {"list chunk in front of fmt",
       RiffWave({List(3),
                 {"fact", Bytes(4, 0), std::nullopt},
                 PcmFmt(1, 8000, 16),
                 DataChunk(Ramp16(300))}),
       300, 1, 2},
      {"fmt chunk of 18 bytes", RiffWave({FmtChunk(1, 1, 32000, 16, 2, 2), DataChunk(Ramp16(5))}),
       5, 1, 0},
      {"odd fmt chunk", RiffWave({FmtChunk(1, 1, 32000, 16, 2, 1), DataChunk(Ramp16(5))}), 5, 1, 0},
      // Not PCM, but 16 bits and one channel: sent as if it were.
      {"format tag 3", RiffWave({FmtChunk(3, 1, 48000, 16, 2), DataChunk(Ramp16(4))}), 4, 1, 0},
      // The most a 16-bit totalBlocks can count, parameter block included.
      {"65534 wave blocks", RiffWave({PcmFmt(1, 36000, 16), DataChunk(Ramp16(4), 65534u * 1024)}),
       65534u * 512, 65534, 0, 44 + 65534u * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteWholeFile(dir.File("piano.wav"), c.file);
    if (c.sparseSize)
      std::filesystem::resize_file(dir.File("piano.wav"), c.sparseSize);
    const ReadResult r = ReadFile(dir.File("piano.wav"), 0xAA, /*maxBlocks=*/1);
    ASSERT_EQ(r.status, DUMP_OK) << HexDump(c.file.data(), std::min<size_t>(c.file.size(), 96));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.header.dataType, kDataTypeVoice);
    EXPECT_EQ(r.header.bankCount, 0);
    EXPECT_EQ(r.header.voiceCount, 1);
    EXPECT_EQ(r.header.nb, 127);
    EXPECT_EQ(r.header.nv, 127);
    EXPECT_EQ(r.header.waveBlocks, c.waveBlocks);
    EXPECT_EQ(r.header.totalBlocks, c.waveBlocks + 1);
    ASSERT_FALSE(r.blocks.empty());
    const uint8_t* params = r.blocks[0].bytes.data();
    EXPECT_EQ(LoadU32(params + voice_offset::kFrames), c.frames);
    EXPECT_EQ(LoadU32(params + voice_offset::kEnd), c.frames - 2);
    EXPECT_EQ(params[voice_offset::kRateCode], c.rateCode);
  }
}

TEST(WavRead, ParameterBlockIsMadeUpInBytesZeroTo299) {
  TempDir dir;
  WriteWholeFile(dir.File("grand_piano_1.wav"), Mono16(22050, 1000));
  const ReadResult r = ReadFile(dir.File("grand_piano_1.wav"), 0xAA);
  ASSERT_EQ(r.status, DUMP_OK);

  Bytes expected(kDumpBlockSize, 0xAA);  // bytes from 300 on keep what the buffer held
  std::fill(expected.begin(), expected.begin() + 300, 0);
  StoreU32(&expected[4], 1000);
  StoreU32(&expected[12], 998);
  StoreU16(&expected[16], 471);
  for (size_t i = 0; i < 8; ++i) {
    StoreU32(&expected[20 + 4 * i], 998);
    StoreU32(&expected[52 + 4 * i], 998);
    StoreU16(&expected[100 + 2 * i], 64);
  }
  expected[121] = 7;
  expected[122] = 127;
  std::fill(&expected[123], &expected[130], 192);
  expected[130] = 255;
  expected[139] = 7;
  expected[140] = 127;
  std::fill(&expected[141], &expected[148], 144);
  expected[148] = 255;
  expected[158] = 128;
  expected[160] = 64;
  expected[170] = 48;
  expected[174] = 96;
  expected[175] = 36;
  expected[176] = 72;
  expected[177] = 1;
  const std::string name = "grand_piano_";  // 12 characters, no terminating zero
  std::copy(name.begin(), name.end(), &expected[178]);
  EXPECT_EQ(HexDump(r.blocks[0].bytes.data(), kDumpBlockSize), HexDump(expected));
}

TEST(WavRead, ZeroFramesGiveMinusTwoAtTheEnd) {
  TempDir dir;
  WriteWholeFile(dir.File("empty.wav"), Mono16(44100, 0));
  const ReadResult r = ReadFile(dir.File("empty.wav"));
  ASSERT_EQ(r.status, DUMP_OK);
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(HexDump(r.blocks[0].bytes.data() + 12, 4), "FE FF FF FF");
  EXPECT_EQ(HexDump(r.blocks[0].bytes.data() + 20, 4), "FE FF FF FF");
}

TEST(WavRead, WaveBlocksCarryTheSamples) {
  TempDir dir;
  // 8-bit: 512 bytes a block, widened; 0, 128 and 255 become -32640, 0 and 32385.
  Bytes eight(700);
  for (size_t i = 0; i < eight.size(); ++i)
    eight[i] = static_cast<uint8_t>(i);
  eight[0] = 0;
  eight[1] = 128;
  eight[2] = 255;
  WriteWholeFile(dir.File("eight.wav"), RiffWave({PcmFmt(1, 8000, 8), DataChunk(eight)}));
  const ReadResult r8 = ReadFile(dir.File("eight.wav"), 0x11);
  ASSERT_EQ(r8.status, DUMP_OK);
  ASSERT_EQ(r8.blocks.size(), 3u);
  const auto sample = [](const DumpBlock& b, size_t k) {
    return static_cast<int16_t>(LoadU16(b.bytes.data() + 2 * k));
  };
  EXPECT_EQ(sample(r8.blocks[1], 0), -32640);
  EXPECT_EQ(sample(r8.blocks[1], 1), 0);
  EXPECT_EQ(sample(r8.blocks[1], 2), 32385);
  EXPECT_EQ(sample(r8.blocks[1], 511), (255 - 128) * 255);  // 511 % 256
  EXPECT_EQ(sample(r8.blocks[2], 0), (512 % 256 - 128) * 255);
  EXPECT_EQ(sample(r8.blocks[2], 187), (699 % 256 - 128) * 255);
  // Past the end of the file the bytes the buffer held are widened with the rest.
  EXPECT_EQ(sample(r8.blocks[2], 188), (0x11 - 128) * 255);

  // 16-bit: 1024 bytes a block, as they stand; past the end the buffer is kept.
  WriteWholeFile(dir.File("sixteen.wav"), Mono16(8000, 600));
  const ReadResult r16 = ReadFile(dir.File("sixteen.wav"), 0x22);
  ASSERT_EQ(r16.status, DUMP_OK);
  ASSERT_EQ(r16.blocks.size(), 3u);
  const Bytes ramp = Ramp16(600);
  EXPECT_EQ(HexDump(r16.blocks[1].bytes.data(), kDumpBlockSize), HexDump(ramp.data(), 1024));
  EXPECT_EQ(HexDump(r16.blocks[2].bytes.data(), 176), HexDump(ramp.data() + 1024, 176));
  EXPECT_EQ(r16.blocks[2].bytes[176], 0x22);
}

TEST(WavRead, RefusedFilesSayWhy) {
  const std::string kWave =
      "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
      "uncompressed then try again";
  struct Case {
    const char* whatIsWrong;
    Bytes file;
    std::string message;
    uint64_t sparseSize = 0;  // as above
  };
  const Case cases[] = {
      {"stereo", RiffWave({PcmFmt(2, 44100, 16), DataChunk(Ramp16(8))}), kWave},
      {"24-bit", RiffWave({PcmFmt(1, 44100, 24), DataChunk(Bytes(30))}), kWave},
      {"8-bit-stereo", RiffWave({PcmFmt(2, 8000, 8), DataChunk(Bytes(30))}), kWave},
      {"no-fmt-chunk", RiffWave({List(5)}),
       "Sorry, this wave file can't be read: it has no fmt chunk"},
      {"data-before-fmt", RiffWave({DataChunk(Ramp16(8)), PcmFmt(1, 8000, 16)}),
       "Sorry, this wave file can't be read: its data chunk comes before its fmt chunk"},
      {"block-align-0", RiffWave({FmtChunk(1, 1, 8000, 16, 0), DataChunk(Ramp16(8))}),
       "Sorry, this wave file can't be read: its block align is 0"},
      // A 14-byte fmt chunk: its fields do not run on into the data chunk's header.
      {"fmt-chunk-of-14-bytes",
       RiffWave({{"fmt ", {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0}, std::nullopt},
                 DataChunk(Ramp16(8))}),
       "Sorry, this wave file can't be read: its fmt chunk is 14 bytes long, shorter than the 16 "
       "bytes of its fields"},
      {"no-data-chunk", RiffWave({PcmFmt(1, 8000, 16), List(6)}),
       "Sorry, this wave file can't be read: it has no data chunk"},
      // A size that runs past the end is seeked over, not read through.
      {"chunk-past-the-end", RiffWave({PcmFmt(1, 8000, 16), {"LIST", Bytes(4), 0xFFFFFFF0u}}),
       "Sorry, this wave file can't be read: it has no data chunk"},
      {"chunk-past-the-end-before-fmt",
       RiffWave({{"JUNK", Bytes(4), 0x80000000u}, PcmFmt(1, 8000, 16), DataChunk(Ramp16(8))}),
       "Sorry, this wave file can't be read: it has no fmt chunk"},
      {"65535-wave-blocks", RiffWave({PcmFmt(1, 8000, 16), DataChunk(Ramp16(4), 65535u * 1024)}),
       "Sorry, this wave file is too long: it needs 65535 wave blocks, a voice holds at most "
       "65534",
       44 + 65535u * 1024},
      {"4-gigabytes-of-8-bit", RiffWave({PcmFmt(1, 8000, 8), DataChunk(Bytes(4), 0xFFFFFFFFu)}),
       "Sorry, this wave file is too long: it needs 8388608 wave blocks, a voice holds at most "
       "65534",
       44 + 0xFFFFFFFFull},
      {"not-riff-at-all", Bytes(40, 'x'),
       "Sorry, this wave file can't be read: it has no fmt chunk"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whatIsWrong);
    const std::filesystem::path folder = dir.Path() / c.whatIsWrong;
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "x.wav").string();
    WriteWholeFile(path, c.file);
    if (c.sparseSize)
      std::filesystem::resize_file(path, c.sparseSize);
    const ReadResult r = ReadFile(path);
    EXPECT_EQ(r.status, DUMP_FAILED) << HexDump(c.file.data(), std::min<size_t>(c.file.size(), 96));
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
  }
}

// As sound programs do: the frames the file holds go, and a note says how many were declared.
TEST(WavRead, ADataChunkPastTheEndOfTheFileSendsTheFramesItHolds) {
  struct Case {
    const char* what;
    Bytes file;
    uint32_t frames;
    uint16_t waveBlocks;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"5000 frames declared, 1000 held",
       RiffWave({PcmFmt(1, 22050, 16), DataChunk(Ramp16(1000), 5000 * 2)}),
       1000,
       2,
       {"note:\"%s\" ends after 1000 of 5000 frames: sending the 1000 it holds"}},
      {"8-bit",
       RiffWave({PcmFmt(1, 8000, 8), DataChunk(Bytes(6, 1), 20)}),
       6,
       1,
       {"note:\"%s\" ends after 6 of 20 frames: sending the 6 it holds"}},
      {"nothing past the header",
       RiffWave({PcmFmt(1, 8000, 8), DataChunk({}, 0xFFFFFFFFu)}),
       0,
       0,
       {"note:\"%s\" ends after 0 of 4294967295 frames: sending the 0 it holds"}},
      {"a data chunk that fits says nothing", Mono16(22050, 1000), 1000, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("cut.wav");
    WriteWholeFile(path, c.file);
    ScriptedUserInterface ui;
    CancelRequest cancel;
    TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
    ui.AddFileAnswer(path);
    CFileEndpoint source(EndpointRole::kSource, context);
    ASSERT_EQ(source.Open(), DUMP_OK);
    DumpHeader header{};
    ASSERT_EQ(source.ReadHeader(&header), DUMP_OK);
    EXPECT_EQ(header.waveBlocks, c.waveBlocks);
    EXPECT_EQ(source.Frames(), static_cast<int32_t>(c.frames));
    std::vector<std::string> expected;
    for (const std::string& note : c.notes) {
      const size_t at = note.find("%s");
      expected.push_back(note.substr(0, at) + path + note.substr(at + 2));
    }
    std::vector<std::string> notes;
    for (const std::string& e : ui.Events())
      if (e.rfind("note:", 0) == 0 || e.rfind("message:", 0) == 0)
        notes.push_back(e);
    EXPECT_EQ(notes, expected);
  }
}
