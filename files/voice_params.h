// The voice parameter block: the first block of a voice dump. A WAV file sent as a voice gets one
// made up from its frame count, rate and name; a voice stored as WAV takes its frame count and
// rate from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/file_naming.h"
#include "transfer/dump_header.h"

namespace voice_offset {
constexpr size_t kFrames = 4;     // 32-bit
constexpr size_t kEnd = 12;       // 32-bit: frames - 2; the frame count a WAV file gets
constexpr size_t kValue471 = 16;  // 16-bit
constexpr size_t kLoopsA = 20;    // 8 x 32-bit
constexpr size_t kLoopsB = 52;    // 8 x 32-bit
constexpr size_t kLevels = 100;   // 8 x 16-bit
constexpr size_t kRateCode = 177;
constexpr size_t kName = 178;        // 12 bytes
constexpr size_t kMadeUpSize = 300;  // the bytes a made-up block sets; the rest are left alone
}  // namespace voice_offset

// Rate codes of byte 177.
constexpr uint8_t kRateCode36k = 0;
constexpr uint8_t kRateCode18k = 1;
constexpr uint8_t kRateCode9k = 2;

uint8_t RateCodeOf(int32_t sampleRate);
// The rate a stored WAV file declares for a rate code (9000 for any code above 1).
int32_t SampleRateOfCode(uint8_t rateCode);

// What the program reads back from a parameter block, each field at its offset.
struct VoiceParams {
  uint32_t frames = 0;
  uint32_t end = 0;  // the frame count a WAV file of the voice declares
  uint8_t rateCode = 0;
  int32_t sampleRate = 0;  // of the rate code, as a stored WAV file declares it
  std::array<uint8_t, kVoiceNameSize> nameBytes{};  // the name field as it is
  std::string name;  // the name as it is shown: VoiceNameText of the field
};
VoiceParams ReadVoiceParams(const DumpBlock& block);

// Writes the made-up parameter block of a WAV file into bytes 0-299 of `block`.
void MakeVoiceParams(DumpBlock* block, int32_t nFrames, int32_t nSampleRate,
                     const std::string& path);
