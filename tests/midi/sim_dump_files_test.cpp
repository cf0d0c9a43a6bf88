// The simulated sampler's dump files: written as the program's own new-style files, read in
// both styles, refused when too short.
#include <gtest/gtest.h>

#include "sim/simulated_sampler.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The blocks a Get sends, held or read from the dump's file.
Bytes Blocks(const SimDump& dump) {
  Bytes all;
  DumpBlock b;
  for (size_t i = 0; i < dump.BlockCount(); ++i) {
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a failure
    // the loop still appends whatever `b` holds.
    EXPECT_TRUE(dump.BlockAt(i, b)) << "block " << i;
    all.insert(all.end(), b.bytes.begin(), b.bytes.end());
  }
  return all;
}

TEST(SimDumpFiles, SavedFilesCarryTheTrailerInBlockZeroAndReadBackTheSame) {
  TempDir dir;
  for (const SimDump& dump : {MakeFullDump(), MakeVoiceDump(2), MakeBankDump(), MakeEffectDump()}) {
    SCOPED_TRACE(static_cast<int>(dump.header.dataType));
    const std::string path = dir.File("dump.fz");
    ASSERT_TRUE(SaveDumpFile(path, dump));
    const Bytes file = ReadWholeFile(path);
    Bytes expected = Blocks(dump);
    // Stops here on a size mismatch, since the iterator ranges below reach up to byte 1016 of both
    // buffers.
    ASSERT_EQ(file.size(), expected.size());
    const Bytes trailer(file.begin() + 1000, file.begin() + 1016);
    const DumpHeader& h = dump.header;
    // The two block counts are stored low byte first, so a total of 3 blocks gives 0x03, 0x00.
    const Bytes wantTrailer = {0x68,
                               0x90,
                               0x67,
                               0x1C,
                               0x01,
                               0x00,
                               h.dataType,
                               h.bankCount,
                               h.voiceCount,
                               0x00,
                               static_cast<uint8_t>(h.totalBlocks),
                               static_cast<uint8_t>(h.totalBlocks >> 8),
                               static_cast<uint8_t>(h.waveBlocks),
                               static_cast<uint8_t>(h.waveBlocks >> 8),
                               0x00,
                               0x00};
    EXPECT_EQ(trailer, wantTrailer) << HexDump(trailer);
    // Puts the trailer into the expected blocks, so the comparison of the whole file also proves
    // that the bytes around it were left alone.
    std::copy(wantTrailer.begin(), wantTrailer.end(), expected.begin() + 1000);
    EXPECT_EQ(file, expected) << "only bytes 1000-1015 of block 0 change";

    SimDump loaded;
    std::string error;
    ASSERT_TRUE(LoadDumpFile(path, loaded, error)) << error;
    EXPECT_EQ(loaded.header.totalBlocks, h.totalBlocks);
    EXPECT_EQ(loaded.header.waveBlocks, h.waveBlocks);
    EXPECT_EQ(loaded.header.voiceCount, h.voiceCount);
    // Compared with the file and not with `dump`: block 0 of a loaded dump keeps the trailer bytes
    // that the save wrote into it.
    EXPECT_EQ(Blocks(loaded), file);

    // The raw save goes over the same path and adds no trailer, so the file equals the blocks as
    // they were made.
    ASSERT_TRUE(SaveRawBlocks(path, dump));
    EXPECT_EQ(ReadWholeFile(path), Blocks(dump));
  }
}

TEST(SimDumpFiles, AnOldStyleFileKeepsItsHeaderBytesAndCountsFromThePackedCopies) {
  TempDir dir;
  // Sixteen header bytes come before the blocks. No value expected below is 0x55, so a count taken
  // from those two bytes would fail the test.
  Bytes file = {0x02, 0x02, 0x00, 0x01, 0x03, 0x01, 0x00, 0x09, 0x08, 0, 0x55, 0x55, 0, 0, 0, 0};
  // The pattern differs between the two blocks: block 0 starts at 0, block 1 at 1024 / 3 = 341,
  // which is 85 as a byte. Swapped or shifted blocks would show.
  for (int i = 0; i < 2 * 1024; ++i)
    file.push_back(static_cast<uint8_t>(i / 3));
  WriteWholeFile(dir.File("old.fzb"), file);
  SimDump dump;
  std::string error;
  ASSERT_TRUE(LoadDumpFile(dir.File("old.fzb"), dump, error)) << error;
  EXPECT_EQ(dump.header.dataType, 2);
  EXPECT_EQ(dump.header.bankCount, 1);
  EXPECT_EQ(dump.header.voiceCount, 3);
  EXPECT_EQ(dump.header.totalBlocks, 2);
  EXPECT_EQ(dump.header.waveBlocks, 1);
  EXPECT_EQ(dump.header.nb, 9);
  EXPECT_EQ(dump.header.nv, 8);
  // Blocks start behind the 16 header bytes, which must not turn up in block 0.
  EXPECT_EQ(Blocks(dump), Bytes(file.begin() + 16, file.end()));
}

TEST(SimDumpFiles, FilesTooShortAreRefused) {
  TempDir dir;
  ASSERT_TRUE(SaveDumpFile(dir.File("v.fzv"), MakeVoiceDump(2)));  // 3 blocks
  Bytes twoOfThree = ReadWholeFile(dir.File("v.fzv"));
  // Keeps blocks 0 and 1. The trailer sits in block 0, so the file still claims 3 blocks while
  // holding 2048 bytes.
  twoOfThree.resize(2 * 1024);
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes text(4096, 'x');  // no trailer, and "x" in front is no kind of dump
  for (const Case& c :
       {Case{"ShorterThanTheTrailer", Bytes(1015, 0)},
        Case{"FewerBlocksThanItsHeaderSays", twoOfThree}, Case{"NoDumpHeaderAtAll", text}}) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(dir.File("short.fzv"), c.file);
    SimDump dump;
    std::string error;
    EXPECT_FALSE(LoadDumpFile(dir.File("short.fzv"), dump, error));
    EXPECT_FALSE(error.empty());
  }
  // A file cut short after it was opened: the block that is gone is not sent as made up.
  ASSERT_TRUE(SaveDumpFile(dir.File("v.fzv"), MakeVoiceDump(2)));
  SimDump cut;
  std::string cutError;
  ASSERT_TRUE(LoadDumpFile(dir.File("v.fzv"), cut, cutError)) << cutError;
  // Replaces the file behind the loaded dump. Block 1, bytes 1024 to 2047, is still there, while
  // block 2 would start at 2048, where the file now ends.
  WriteWholeFile(dir.File("v.fzv"), twoOfThree);
  DumpBlock block;
  EXPECT_TRUE(cut.BlockAt(1, block));
  EXPECT_FALSE(cut.BlockAt(2, block));
  SimDump dump;
  std::string error;
  EXPECT_FALSE(LoadDumpFile(dir.File("missing.fzv"), dump, error));
}

TEST(SimDumps, TheMadeUpVoiceDescribesItsSineWave) {
  const SimDump voice = MakeVoiceDump(4, 440.0, 18000);
  EXPECT_EQ(voice.header.totalBlocks, 5);
  // One parameter block and 4 wave blocks; the check also guards the indexing of blocks 0 and 1
  // below.
  ASSERT_EQ(voice.blocks.size(), 5u);
  const uint8_t* param = voice.blocks[0].bytes.data();
  // A wave block of 1024 bytes holds 512 samples of two bytes, so 4 blocks make 2048 frames,
  // stored low byte first.
  EXPECT_EQ(param[4] | (param[5] << 8), 4 * 512);  // frames
  EXPECT_EQ(param[177], 1);                        // 18000 frames a second
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(param + 178), 4), "SINE");
  // A quarter period of 440 Hz at 18000 is about 10 samples: the wave rises from 0.
  const auto sample = [&](int n) {
    const uint8_t* at = voice.blocks[1].bytes.data() + 2 * n;
    // The cast to int16_t restores the sign: bytes 0xFF, 0xFF join to 65535 and become -1.
    return static_cast<int16_t>(at[0] | (at[1] << 8));
  };
  EXPECT_EQ(sample(0), 0);
  // 18000 / 440 / 4 is about 10.2, so sample 10 lies next to the crest; a wrong pitch or swapped
  // bytes would be likely to miss the bound.
  EXPECT_GT(sample(10), 15000);
}

}  // namespace
