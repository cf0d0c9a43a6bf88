// The byte layout of a dump file: the trailer a new-style file carries in its first block, and the
// 16-byte header in front of an old-style file.
#pragma once

#include <cstddef>
#include <cstdint>

// A new-style file's trailer lies at this offset of block 0 (and so of the file).
constexpr size_t kTrailerOffset = 1000;
constexpr size_t kTrailerSize = 16;
constexpr uint32_t kDumpFileMagic = 0x1C679068;
constexpr uint16_t kTrailerVersion = 1;

// Offsets within the trailer.
namespace trailer_offset {
constexpr size_t kMagic = 0;    // 32-bit
constexpr size_t kVersion = 4;  // 16-bit, not examined when read
constexpr size_t kDataType = 6;
constexpr size_t kBankCount = 7;
constexpr size_t kVoiceCount = 8;
constexpr size_t kZero9 = 9;
constexpr size_t kTotalBlocks = 10;  // 16-bit
constexpr size_t kWaveBlocks = 12;   // 16-bit
constexpr size_t kZero14 = 14;       // 16-bit
}  // namespace trailer_offset

// An old-style file: this header, then block i at kOldStyleHeaderSize + 1024 * i.
constexpr size_t kOldStyleHeaderSize = 16;
