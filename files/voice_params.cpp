#include "files/voice_params.h"

#include <algorithm>

#include "files/file_naming.h"
#include "files/voice_name.h"
#include "transfer/le_bytes.h"

uint8_t RateCodeOf(int32_t sampleRate) {
  if (sampleRate < 14000)
    return kRateCode9k;
  if (sampleRate <= 27000)
    return kRateCode18k;
  return kRateCode36k;
}

int32_t SampleRateOfCode(uint8_t rateCode) {
  switch (rateCode) {
    case kRateCode36k:
      return 36000;
    case kRateCode18k:
      return 18000;
    default:
      return 9000;
  }
}

VoiceParams ReadVoiceParams(const DumpBlock& block) {
  using namespace voice_offset;
  const uint8_t* p = block.bytes.data();
  VoiceParams params;
  params.frames = LoadU32(p + kFrames);
  params.end = LoadU32(p + kEnd);
  params.rateCode = p[kRateCode];
  params.sampleRate = SampleRateOfCode(params.rateCode);
  std::copy(p + kName, p + kName + kVoiceNameSize, params.nameBytes.begin());
  params.name = VoiceNameText(params.nameBytes);
  return params;
}

void MakeVoiceParams(DumpBlock* block, int32_t nFrames, int32_t nSampleRate,
                     const std::string& path) {
  using namespace voice_offset;
  uint8_t* p = block->bytes.data();
  std::fill(p, p + kMadeUpSize, 0);
  // Computed unsigned: a voice of 0 frames gets the 32-bit two's complement of -2.
  const uint32_t frames = static_cast<uint32_t>(nFrames);
  const uint32_t end = frames - 2;
  StoreU32(p + kFrames, frames);
  StoreU32(p + kEnd, end);
  StoreU16(p + kValue471, 471);
  for (size_t i = 0; i < 8; ++i) {
    StoreU32(p + kLoopsA + 4 * i, end);
    StoreU32(p + kLoopsB + 4 * i, end);
    StoreU16(p + kLevels + 2 * i, 64);
  }
  // The fixed settings every voice made from a WAV file starts with.
  p[121] = 7;
  p[122] = 127;
  std::fill(p + 123, p + 130, 192);
  p[130] = 255;
  p[139] = 7;
  p[140] = 127;
  std::fill(p + 141, p + 148, 144);
  p[148] = 255;
  p[158] = 128;
  p[160] = 64;
  p[170] = 48;
  p[174] = 96;
  p[175] = 36;
  p[176] = 72;
  p[kRateCode] = RateCodeOf(nSampleRate);
  const auto name = VoiceNameOf(path);
  std::copy(name.begin(), name.end(), p + kName);
}
