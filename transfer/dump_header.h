// The 18-byte record that describes one dump, and the 1024-byte block a dump travels in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Kinds of dump (DumpHeader::dataType).
constexpr uint8_t kDataTypeFull = 0;
constexpr uint8_t kDataTypeVoice = 1;
constexpr uint8_t kDataTypeBank = 2;
constexpr uint8_t kDataTypeEffect = 3;

// Byte offsets of the 18-byte layout. Bytes 0-15 are, byte for byte, the header at the start of
// an old-style dump file.
namespace dump_header_offset {
constexpr size_t kDataType = 0;
constexpr size_t kTotalBlocksLo = 1;
constexpr size_t kTotalBlocksHi = 2;
constexpr size_t kBankCount = 3;
constexpr size_t kVoiceCount = 4;
constexpr size_t kWaveBlocksLo = 5;
constexpr size_t kWaveBlocksHi = 6;
constexpr size_t kNb = 7;
constexpr size_t kNv = 8;
constexpr size_t kUnused9 = 9;
constexpr size_t kTotalBlocks = 10;  // 16-bit little-endian
constexpr size_t kWaveBlocks = 12;   // 16-bit little-endian
constexpr size_t kUnused14 = 14;     // 4 bytes
constexpr size_t kSize = 18;
}  // namespace dump_header_offset

// The block counts that a header holds twice over: as a 16-bit field and as packed low and high
// bytes in the old-style file's layout.
enum class DumpHeaderCount { kTotalBlocks, kWaveBlocks };

struct DumpHeader {
  uint8_t dataType = 0;
  uint8_t totalBlocksLo = 0;
  uint8_t totalBlocksHi = 0;
  uint8_t bankCount = 0;
  uint8_t voiceCount = 0;
  uint8_t waveBlocksLo = 0;
  uint8_t waveBlocksHi = 0;
  uint8_t nb = 0;
  uint8_t nv = 0;
  uint8_t unused9 = 0;
  uint16_t totalBlocks = 0;
  uint16_t waveBlocks = 0;
  std::array<uint8_t, 4> unused14{};

  // The 18-byte layout, field by field, little-endian.
  void ToBytes(uint8_t out[dump_header_offset::kSize]) const;
  static DumpHeader FromBytes(const uint8_t in[dump_header_offset::kSize]);
  // Takes bytes 0-15 as an old-style dump file holds them; bytes 16-17 keep their value.
  void SetFirst16Bytes(const uint8_t in[16]);

  // Sets a count and both of its packed copies, so that the three never disagree.
  void SetCount(DumpHeaderCount count, uint16_t value);
  // The count as its packed copies give it (high byte times 256 plus low byte).
  uint16_t PackedCount(DumpHeaderCount count) const;
};

constexpr size_t kDumpBlockSize = 1024;

struct DumpBlock {
  std::array<uint8_t, kDumpBlockSize> bytes{};
};
static_assert(sizeof(DumpBlock) == kDumpBlockSize);

// The one buffer every block of every transfer passes through. Never cleared: bytes a reader
// does not write keep what an earlier block left there.
extern DumpBlock g_transferBlock;
