// The WAV side of the file endpoint as a destination: a received voice stored as 16-bit mono PCM.
#include <cstdio>
#include <cstring>

#include "files/file_endpoint.h"
#include "files/voice_params.h"
#include "files/wav_layout.h"
#include "transfer/le_bytes.h"

DumpStatus CFileEndpoint::WriteWavBlock(DumpBlock* block) {
  if (m_nBlock++ != 0)
    return WriteOut(block->bytes.data(), kDumpBlockSize);
  // The parameter block is not stored: it becomes the header.
  using namespace wav_header_offset;
  const uint8_t* params = block->bytes.data();
  m_nFrames = static_cast<int32_t>(LoadU32(params + voice_offset::kEnd));
  const int32_t sampleRate = SampleRateOfCode(params[voice_offset::kRateCode]);
  // In 32-bit two's complement, as the sizes were always declared; never corrected afterwards.
  // A voice of fewer than 2 frames counts -2 or -1 (a voice made from a WAV file declares its
  // frames less 2): that would declare almost 4 GB of samples, and a RIFF size below the header's
  // own, so it declares none.
  const uint32_t dataSize = m_nFrames < 0 ? 0 : static_cast<uint32_t>(m_nFrames) * 2;

  uint8_t h[kSize];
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
  return WriteOut(h, kSize);
}
