#include "files/wav_header.h"

#include <cstring>

#include "files/wav_layout.h"
#include "transfer/le_bytes.h"

void MakeWav16Header(uint8_t* h, uint32_t frames, int32_t sampleRate) {
  using namespace wav_header_offset;
  const uint32_t dataSize = frames * 2;
  std::memcpy(h + kRiffId, "RIFF", 4);
  StoreU32(h + kRiffSize, dataSize + 36);
  std::memcpy(h + kWaveId, "WAVE", 4);
  std::memcpy(h + kFmtId, "fmt ", 4);
  StoreU32(h + kFmtSize, 16);
  StoreU16(h + kFormatTag, kWavFormatPcm);
  StoreU16(h + kChannels, 1);
  StoreU32(h + kSampleRate, static_cast<uint32_t>(sampleRate));
  StoreU32(h + kByteRate, static_cast<uint32_t>(sampleRate) * 2);
  StoreU16(h + kBlockAlign, 2);
  StoreU16(h + kBitsPerSample, 16);
  std::memcpy(h + kDataId, "data", 4);
  StoreU32(h + kDataSize, dataSize);
}
