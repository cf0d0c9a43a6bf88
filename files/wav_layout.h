// The parts of a RIFF WAVE file the endpoint reads and writes: chunk identifiers, the fields of
// the fmt chunk and the canonical 44-byte header of a 16-bit mono file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kChunkIdSize = 4;
constexpr size_t kChunkSizeSize = 4;

// The fields of a fmt chunk's body that the endpoint reads.
namespace fmt_offset {
constexpr size_t kFormatTag = 0;       // 16-bit
constexpr size_t kChannels = 2;        // 16-bit
constexpr size_t kSampleRate = 4;      // 32-bit
constexpr size_t kByteRate = 8;        // 32-bit
constexpr size_t kBlockAlign = 12;     // 16-bit
constexpr size_t kBitsPerSample = 14;  // 16-bit
constexpr size_t kSize = 16;
}  // namespace fmt_offset

// The header written in front of a received voice's samples.
namespace wav_header_offset {
constexpr size_t kRiffId = 0;
constexpr size_t kRiffSize = 4;  // 32-bit: data size + 36
constexpr size_t kWaveId = 8;
constexpr size_t kFmtId = 12;
constexpr size_t kFmtSize = 16;  // 32-bit: 16
constexpr size_t kFormatTag = 20;
constexpr size_t kChannels = 22;
constexpr size_t kSampleRate = 24;
constexpr size_t kByteRate = 28;
constexpr size_t kBlockAlign = 32;
constexpr size_t kBitsPerSample = 34;
constexpr size_t kDataId = 36;
constexpr size_t kDataSize = 40;  // 32-bit
constexpr size_t kSize = 44;
}  // namespace wav_header_offset

constexpr uint16_t kWavFormatPcm = 1;
