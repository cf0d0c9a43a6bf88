// The dump-file and WAV parsers on bytes in memory: each problem they can name, the format and
// counts of what they accept, and where they leave the reader.
#include <gtest/gtest.h>

#include "files/dump_file_parser.h"
#include "files/wav_parser.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/hex_dump.h"

namespace {

// One row of the table below. The wave block count also says whether the parser is expected to get
// as far as counting, separately from the problem it reports.
struct WavCase {
  const char* name;
  Bytes file;
  WavProblem problem;
  int64_t waveBlocks;  // when counted; -1: not counted
};

TEST(ParseWavHeader, NamesTheFirstProblemOrCountsTheVoice) {
  // Samples count as 16 bits each and a block holds 1024 bytes, the last one rounded up. 1000
  // frames make 2000 bytes, so 2 blocks; 513 8-bit frames widen to 1026 bytes, 2 bytes past one
  // block, so 2 as well.
  const WavCase cases[] = {
      {"Mono16", Mono16(22050, 1000), WavProblem::kNone, 2},
      {"Mono8", RiffWave({PcmFmt(1, 8000, 8), DataChunk(Bytes(513, 0x80))}), WavProblem::kNone, 2},
      {"Empty", {}, WavProblem::kNoFmt, -1},
      // Its fields would be read from the data chunk's header.
      {"FmtShorterThan16",
       RiffWave({Chunk{"fmt ", Bytes{1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0},
                       std::nullopt},
                 DataChunk(Ramp16(8))}),
       WavProblem::kShortFmt, -1},
      {"DataBeforeFmt", RiffWave({DataChunk(Ramp16(4)), PcmFmt(1, 8000, 16)}),
       WavProblem::kDataBeforeFmt, -1},
      {"NoData", RiffWave({PcmFmt(1, 8000, 16), Chunk{"LIST", Bytes(3, 1), std::nullopt}}),
       WavProblem::kNoData, -1},
      {"BlockAlignZero", RiffWave({FmtChunk(1, 1, 8000, 16, 0), DataChunk(Ramp16(4))}),
       WavProblem::kBadBlockAlign, -1},
      // Counted though refused: the counts are known before the format is judged.
      {"Stereo", RiffWave({PcmFmt(2, 44100, 16), DataChunk(Ramp16(8))}), WavProblem::kNotSupported,
       1},
      // The frames the file holds count, not those the chunk declares.
      {"PastTheEnd", RiffWave({PcmFmt(1, 8000, 16), DataChunk(Ramp16(600), 0xFFFFFFF0u)}),
       WavProblem::kNone, 2},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryByteReader reader(c.file.data(), c.file.size());
    const WavParse parse = ParseWavHeader(reader);
    EXPECT_EQ(parse.problem, c.problem)
        << HexDump(c.file.data(), std::min<size_t>(64, c.file.size()));
    // A problem does not rule out a count: the stereo row is refused and still has one, while the
    // rows with -1 fail before the sizes are known.
    EXPECT_EQ(parse.counted, c.waveBlocks >= 0);
    if (parse.counted) {
      EXPECT_EQ(parse.header.waveBlocks, c.waveBlocks);
      // The extra block is the one with the voice's parameters, which goes ahead of the wave
      // blocks.
      EXPECT_EQ(parse.header.totalBlocks, c.waveBlocks + 1);
      EXPECT_EQ(parse.header.dataType, kDataTypeVoice);
    }
  }
}

// A reader of bytes whose end cannot be told beforehand, as a pipe.
class UnsizedReader : public MemoryByteReader {
 public:
  using MemoryByteReader::MemoryByteReader;
  // The bytes still end where they end; only the answer about their size is withheld, so the
  // parser has nothing to limit a declared length with.
  uint64_t Remaining() override { return kUnknownSize; }
};

// The same declared size as in the PastTheEnd row, where a known end brought it down to 2 blocks.
// Here it stands: 0xFFFFFFF0 bytes come to 4194304 blocks of 1024, over the limit.
TEST(ParseWavHeader, CountsWhatTheChunkDeclaresWhenTheEndCannotBeTold) {
  const Bytes file = RiffWave({PcmFmt(1, 8000, 16), DataChunk({}, 0xFFFFFFF0u)});
  UnsizedReader reader(file.data(), file.size());
  const WavParse parse = ParseWavHeader(reader);
  EXPECT_EQ(parse.problem, WavProblem::kTooLong);
  // With the end unknown, the parser cannot say that samples are missing, even though this chunk
  // holds none.
  EXPECT_FALSE(parse.cut);
  EXPECT_GT(parse.waveBlocks, kMaxWaveBlocks);
}

TEST(ParseWavHeader, LeavesTheReaderAtTheFirstSample) {
  // The LIST chunk has an odd length, and RIFF pads such a chunk to an even one: a parser that
  // skipped only the 5 bytes would look for the fmt chunk one byte early.
  const Bytes file = RiffWave({Chunk{"LIST", Bytes(5, 7), std::nullopt},
                               FmtChunk(1, 1, 36000, 16, 2, 2), DataChunk(Ramp16(3))});
  MemoryByteReader reader(file.data(), file.size());
  const WavParse parse = ParseWavHeader(reader);
  ASSERT_EQ(parse.problem, WavProblem::kNone);
  EXPECT_EQ(parse.format.sampleRate, 36000);
  EXPECT_EQ(parse.frames, 3);
  // Three 16-bit samples are the last 6 bytes of the file, so whoever reads on from here gets the
  // first sample.
  EXPECT_EQ(reader.Position(), file.size() - 6);
}

struct DumpCase {
  const char* name;
  Bytes file;
  DumpFileProblem problem;
  bool oldStyle;
  // Where block 0 starts, and where the reader must be left: 0 in the new style, 16 in the old
  // one, which has 16 bytes ahead of its blocks.
  uint64_t firstBlock;
  // Rows that leave this at 0 are checked too: the parser reports a block count only with that
  // problem.
  uint64_t blocksInFile = 0;  // for kShorterThanHeader
};

Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(ParseDumpFileHeader, NamesTheProblemAndTheStyle) {
  const DumpFixture bank{kDataTypeBank, 1, 2, 4, 1};
  DumpFixture bad = bank;
  bad.dataType = 9;
  // Only whole blocks count in a file that is too short. 2 * 1024 + 100 bytes hold 2 of the 4
  // blocks; the old-style file, one byte short, has 4095 bytes after its first 16, so 3.
  const DumpCase cases[] = {
      {"NewStyle", NewStyleFile(bank), DumpFileProblem::kNone, false, 0},
      {"OldStyle", OldStyleFile(bank, 3, 4), DumpFileProblem::kNone, true, 16},
      {"ShortOfTheTrailer", Bytes(1015, 0), DumpFileProblem::kCantReadHeader, false, 0},
      {"NewStyleBadType", NewStyleFile(bad), DumpFileProblem::kBadDataType, false, 0},
      {"OldStyleBadType", OldStyleFile(bad, 0, 0), DumpFileProblem::kBadDataType, true, 16},
      {"NewStyleShortOfItsBlocks", Cut(NewStyleFile(bank), 2 * kDumpBlockSize + 100),
       DumpFileProblem::kShorterThanHeader, false, 0, 2},
      {"OldStyleOneByteShort", Cut(OldStyleFile(bank, 3, 4), 16 + 4 * kDumpBlockSize - 1),
       DumpFileProblem::kShorterThanHeader, true, 16, 3},
      {"LongerThanItsBlocks",
       [&] {
         Bytes b = NewStyleFile(bank);
         // Ten bytes past the last block are no problem: a file may be longer than its header
         // says, but not shorter.
         b.resize(b.size() + 10, 0);
         return b;
       }(),
       DumpFileProblem::kNone, false, 0},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryByteReader reader(c.file.data(), c.file.size());
    const DumpFileParse parse = ParseDumpFileHeader(reader);
    EXPECT_EQ(parse.problem, c.problem);
    // Without a header the other results have no meaning, so nothing more is asked of them.
    if (c.problem == DumpFileProblem::kCantReadHeader)
      continue;
    EXPECT_EQ(parse.oldStyle, c.oldStyle);
    EXPECT_EQ(parse.firstBlockOffset, c.firstBlock);
    EXPECT_EQ(reader.Position(), c.firstBlock);
    EXPECT_EQ(parse.blocksInFile, c.blocksInFile);
    // A bad type is handed back as it was read, 9 here, together with the style and the counts.
    EXPECT_EQ(parse.header.dataType,
              c.problem == DumpFileProblem::kBadDataType ? 9 : kDataTypeBank);
    // These are the header's own figures, also for the files cut short: 4 blocks declared beside
    // the 2 or 3 found.
    EXPECT_EQ(parse.header.totalBlocks, 4);
    EXPECT_EQ(parse.header.waveBlocks, 1);
  }
}

// A reader that finds the trailer but cannot go back to the start would hand the blocks over from
// past the trailer: the header counts as unreadable instead.
TEST(ParseDumpFileHeader, AReaderThatCannotGoBackToTheStartCannotReadTheHeader) {
  class NoWayBack : public MemoryByteReader {
   public:
    using MemoryByteReader::MemoryByteReader;
    // Only the way back to offset 0 fails; other seeks work, so the trailer can still be reached
    // and read.
    bool SeekTo(uint64_t offset) override {
      return offset != 0 && MemoryByteReader::SeekTo(offset);
    }
  };
  // The new style is needed here, since its blocks start at offset 0 and the parser has to return
  // there after the trailer.
  const Bytes file = NewStyleFile(DumpFixture{kDataTypeBank, 1, 2, 4, 1});
  NoWayBack reader(file.data(), file.size());
  EXPECT_EQ(ParseDumpFileHeader(reader).problem, DumpFileProblem::kCantReadHeader);
}

}  // namespace
