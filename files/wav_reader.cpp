// The WAV side of the file endpoint as a source: the chunk walk that finds the format and the
// samples, and the wave blocks made from them.
#include <cstdio>
#include <cstring>

#include "files/file_endpoint.h"
#include "files/file_messages.h"
#include "files/rate_hint.h"
#include "files/voice_params.h"
#include "files/wav_layout.h"
#include "platform/ui/user_interface.h"
#include "transfer/le_bytes.h"

namespace {
// totalBlocks counts the parameter block as well, in 16 bits.
constexpr int64_t kMaxWaveBlocks = 65534;
constexpr size_t kSamplesPerBlock = kDumpBlockSize / 2;

bool ReadExactly(std::FILE* file, uint8_t* out, size_t n) {
  return std::fread(out, 1, n, file) == n;
}
}  // namespace

void CFileEndpoint::SkipBytes(int64_t n) {
  if (n > 0)
    std::fseek(m_pFile, static_cast<long>(n), SEEK_CUR);
}

DumpStatus CFileEndpoint::ReadWavHeader(DumpHeader* header) {
  m_bWav = 1;
  bool haveFmt = false;
  bool haveData = false;
  uint32_t dataSize = 0;

  // A read that runs into the end of the file ends the walk. Sizes are unsigned: one that runs
  // past the end is seeked over, and the next read ends the walk.
  while (!haveData) {
    uint8_t id[kChunkIdSize];
    if (!ReadExactly(m_pFile, id, kChunkIdSize))
      break;
    if (std::memcmp(id, "WAVE", kChunkIdSize) == 0)
      continue;  // the RIFF form type: no size follows
    uint8_t sizeBytes[kChunkSizeSize];
    if (!ReadExactly(m_pFile, sizeBytes, kChunkSizeSize))
      break;
    const uint32_t size = LoadU32(sizeBytes);
    if (std::memcmp(id, "RIFF", kChunkIdSize) == 0)
      continue;  // its body is the rest of the walk
    if (std::memcmp(id, "fmt ", kChunkIdSize) == 0) {
      uint8_t fmt[fmt_offset::kSize];
      if (!ReadExactly(m_pFile, fmt, fmt_offset::kSize))
        break;
      m_wFormatTag = LoadU16(fmt + fmt_offset::kFormatTag);
      m_nChannels = LoadU16(fmt + fmt_offset::kChannels);
      m_nSampleRate = static_cast<int32_t>(LoadU32(fmt + fmt_offset::kSampleRate));
      m_nByteRate = static_cast<int32_t>(LoadU32(fmt + fmt_offset::kByteRate));
      m_nBlockAlign = static_cast<int16_t>(LoadU16(fmt + fmt_offset::kBlockAlign));
      m_nBitsPerSample = static_cast<int16_t>(LoadU16(fmt + fmt_offset::kBitsPerSample));
      haveFmt = true;
      // The rest of a longer fmt chunk, then the pad byte of an odd one.
      SkipBytes(static_cast<int64_t>(size) - static_cast<int64_t>(fmt_offset::kSize));
      SkipBytes(size & 1);
      continue;
    }
    if (std::memcmp(id, "data", kChunkIdSize) == 0) {
      if (!haveFmt) {
        ShowUnreadable(kWaveDataBeforeFmtText);
        return DUMP_FAILED;
      }
      dataSize = size;
      haveData = true;  // the file now stands at the first sample
      continue;
    }
    SkipBytes(static_cast<int64_t>(size) + (size & 1));
  }

  if (!haveFmt) {
    ShowUnreadable(kWaveNoFmtText);
    return DUMP_FAILED;
  }
  if (!haveData) {
    ShowUnreadable(kWaveNoDataText);
    return DUMP_FAILED;
  }
  if (m_nBlockAlign <= 0) {
    char text[128];
    std::snprintf(text, sizeof text, kWaveBadBlockAlignFormat, m_nBlockAlign);
    ShowMessage(text);
    return DUMP_FAILED;
  }

  const int64_t frames = dataSize / m_nBlockAlign;
  const int64_t waveBlocks = (frames * 2 + kDumpBlockSize - 1) / kDumpBlockSize;
  const bool fits = waveBlocks <= kMaxWaveBlocks;
  if (fits) {
    m_nFrames = static_cast<int32_t>(frames);
    header->dataType = kDataTypeVoice;
    header->bankCount = 0;
    header->voiceCount = 1;
    header->nb = 127;
    header->nv = 127;
    header->waveBlocks = static_cast<uint16_t>(waveBlocks);
    header->totalBlocks = static_cast<uint16_t>(header->voiceCount + waveBlocks);
  }
  if ((m_nBitsPerSample != 8 && m_nBitsPerSample != 16) || m_nChannels != 1) {
    // On the console, one more line says what the file is and what --resample does.
    const WavFormatFacts facts{m_wFormatTag, m_nChannels, m_nSampleRate, m_nBitsPerSample};
    ShowMessage(kWaveNotSupportedText, RateHint(m_szName, facts));
    return DUMP_FAILED;
  }
  if (!fits) {
    char text[160];
    std::snprintf(text, sizeof text, kWaveTooLongFormat, static_cast<long long>(waveBlocks),
                  static_cast<int>(kMaxWaveBlocks));
    ShowMessage(text);
    return DUMP_FAILED;
  }
  return DUMP_OK;
}

void CFileEndpoint::ReadWavBlock(DumpBlock* block) {
  if (m_nBlock++ == 0) {
    MakeVoiceParams(block, m_nFrames, m_nSampleRate, m_szName);
    return;
  }
  uint8_t* p = block->bytes.data();
  // Reading goes on past the data chunk; past the end of the file the block keeps what it held.
  if (m_nBitsPerSample == 8) {
    std::fread(p, 1, kSamplesPerBlock, m_pFile);
    // Widened from the end so that no byte is overwritten before it is read.
    for (size_t k = kSamplesPerBlock; k-- > 0;) {
      const int value = (p[k] - 128) * 255;
      StoreU16(p + 2 * k, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
  } else {
    std::fread(p, 1, kDumpBlockSize, m_pFile);
  }
}
