#include <gtest/gtest.h>

#include "tests/support/hex_dump.h"
#include "transfer/dump_header.h"

TEST(DumpHeader, LayoutIsLittleEndianFieldByField) {
  DumpHeader h;
  h.dataType = 1;
  h.totalBlocksLo = 0x34;
  h.totalBlocksHi = 0x12;
  h.bankCount = 2;
  h.voiceCount = 5;
  h.waveBlocksLo = 0x0A;
  h.waveBlocksHi = 0x01;
  h.nb = 127;
  h.nv = 126;
  h.unused9 = 0x99;
  h.totalBlocks = 0x1234;
  h.waveBlocks = 0x010A;
  h.unused14 = {0xA1, 0xA2, 0xA3, 0xA4};
  uint8_t bytes[18];
  h.ToBytes(bytes);
  const std::vector<uint8_t> expected =
      FromHex("01 34 12 02 05 0A 01 7F 7E 99 34 12 0A 01 A1 A2 A3 A4");
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 18), expected) << HexDump(bytes, 18);

  const DumpHeader back = DumpHeader::FromBytes(bytes);
  uint8_t again[18];
  back.ToBytes(again);
  EXPECT_EQ(std::vector<uint8_t>(again, again + 18), expected) << HexDump(again, 18);
}

TEST(DumpHeader, First16BytesLeaveTheLastTwo) {
  DumpHeader h;
  h.unused14 = {1, 2, 3, 4};
  const std::vector<uint8_t> old = FromHex("05 03 00 00 01 02 00 0A 14 00 00 00 00 00 EE EF");
  h.SetFirst16Bytes(old.data());
  EXPECT_EQ(h.dataType, 5);
  EXPECT_EQ(h.totalBlocksLo, 3);
  EXPECT_EQ(h.nb, 10);
  EXPECT_EQ(h.nv, 20);
  EXPECT_EQ(h.unused14[0], 0xEE);
  EXPECT_EQ(h.unused14[1], 0xEF);
  EXPECT_EQ(h.unused14[2], 3);
  EXPECT_EQ(h.unused14[3], 4);
}

// Each count and its two packed copies, after SetCount, as the 18 bytes hold them.
TEST(DumpHeader, SetCountKeepsEachCountsCopiesInStep) {
  struct Case {
    DumpHeaderCount count;
    size_t lo, hi, word;  // offsets
    size_t otherLo, otherHi, otherWord;
  };
  using namespace dump_header_offset;
  const Case cases[] = {
      {DumpHeaderCount::kTotalBlocks, kTotalBlocksLo, kTotalBlocksHi, kTotalBlocks, kWaveBlocksLo,
       kWaveBlocksHi, kWaveBlocks},
      {DumpHeaderCount::kWaveBlocks, kWaveBlocksLo, kWaveBlocksHi, kWaveBlocks, kTotalBlocksLo,
       kTotalBlocksHi, kTotalBlocks},
  };
  for (const Case& c : cases) {
    for (uint16_t value : {uint16_t{0}, uint16_t{1}, uint16_t{0xFF}, uint16_t{0x100},
                           uint16_t{0x1234}, uint16_t{0xFFFF}}) {
      SCOPED_TRACE(::testing::Message()
                   << "count " << static_cast<int>(c.count) << " value " << value);
      DumpHeader h;
      // The other count's copies disagree on purpose: setting one count leaves them alone.
      h.totalBlocksLo = h.waveBlocksLo = 0xA5;
      h.totalBlocksHi = h.waveBlocksHi = 0x5A;
      h.totalBlocks = h.waveBlocks = 0x0707;
      h.SetCount(c.count, value);
      uint8_t bytes[kSize];
      h.ToBytes(bytes);
      EXPECT_EQ(bytes[c.lo], value & 0xFF) << HexDump(bytes, kSize);
      EXPECT_EQ(bytes[c.hi], value >> 8) << HexDump(bytes, kSize);
      EXPECT_EQ(bytes[c.word] | (bytes[c.word + 1] << 8), value) << HexDump(bytes, kSize);
      EXPECT_EQ(h.PackedCount(c.count), value);
      EXPECT_EQ(bytes[c.otherLo], 0xA5) << HexDump(bytes, kSize);
      EXPECT_EQ(bytes[c.otherHi], 0x5A) << HexDump(bytes, kSize);
      EXPECT_EQ(bytes[c.otherWord] | (bytes[c.otherWord + 1] << 8), 0x0707)
          << HexDump(bytes, kSize);
    }
  }
}
