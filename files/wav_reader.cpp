// The WAV side of the file endpoint as a source: the parsed header turned into the program's
// messages, and the wave blocks made from the samples.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/file_endpoint.h"
#include "files/file_messages.h"
#include "files/file_problem.h"
#include "files/rate_hint.h"
#include "files/voice_params.h"
#include "files/wav_format_damage.h"
#include "files/wav_layout.h"
#include "files/wav_parser.h"
#include "platform/ui/user_interface.h"
#include "transfer/le_bytes.h"

namespace {
constexpr size_t kSamplesPerBlock = kDumpBlockSize / 2;
// What to do with a file named .wav whose chunks are not a WAV file's.
constexpr const char* kDamagedWavReason =
    "the file is damaged, or is not a WAV file: open it in a sound editor and save it as WAV again";
}  // namespace

DumpStatus CFileEndpoint::ReadWavHeader(DumpHeader* header) {
  m_bWav = 1;
  FileByteReader reader(m_pFile);
  const WavParse parse = ParseWavHeader(reader);
  m_wFormatTag = parse.format.formatTag;
  m_nChannels = parse.format.channels;
  m_nSampleRate = parse.format.sampleRate;
  m_nByteRate = parse.format.byteRate;
  m_nBlockAlign = parse.format.blockAlign;
  m_nBitsPerSample = parse.format.bitsPerSample;
  if (parse.counted) {
    m_nFrames = static_cast<int32_t>(parse.frames);
    *header = parse.header;
  }
  const DumpStatus status = ShowWavProblem(parse);
  // As sound programs do with such a file: what is there goes, and the user is told.
  if (status == DUMP_OK && parse.cut)
    m_context.Ui().ShowNote("\"" + m_szName + "\" ends after " + std::to_string(parse.frames) +
                            " of " + std::to_string(parse.declaredFrames) +
                            " frames: sending the " + std::to_string(parse.frames) + " it holds");
  return status;
}

DumpStatus CFileEndpoint::ShowWavProblem(const WavParse& parse) {
  switch (parse.problem) {
    case WavProblem::kNone:
      return DUMP_OK;
    case WavProblem::kShortFmt: {
      char text[128];
      std::snprintf(text, sizeof text, kWaveShortFmtFormat, static_cast<unsigned>(parse.fmtSize));
      ShowFileProblem(m_context.Ui(), text);
      break;
    }
    case WavProblem::kDataBeforeFmt:
      ShowUnreadableFile(m_context.Ui(), kWaveDataBeforeFmtText, m_pFile, m_szName, "a WAV file",
                         kDamagedWavReason);
      break;
    case WavProblem::kNoFmt:
      ShowUnreadableFile(m_context.Ui(), kWaveNoFmtText, m_pFile, m_szName, "a WAV file",
                         kDamagedWavReason);
      break;
    case WavProblem::kNoData:
      ShowUnreadableFile(m_context.Ui(), kWaveNoDataText, m_pFile, m_szName, "a WAV file",
                         kDamagedWavReason);
      break;
    case WavProblem::kBadBlockAlign: {
      char text[128];
      std::snprintf(text, sizeof text, kWaveBadBlockAlignFormat, parse.format.blockAlign);
      // On the console, one more line says it in words.
      const std::string damage = WavFormatDamage(parse.format);
      ShowFileProblem(m_context.Ui(), text,
                      damage.empty() ? "" : "\"" + m_szName + "\": " + damage);
      break;
    }
    case WavProblem::kNotSupported: {
      // On the console, one more line says what the file is and what --resample does.
      const WavFormatFacts facts{parse.format.formatTag, parse.format.channels,
                                 parse.format.sampleRate, parse.format.bitsPerSample};
      ShowFileProblem(m_context.Ui(), kWaveNotSupportedText,
                      RateHint(m_szName, facts, m_context.commandLine));
      break;
    }
    case WavProblem::kTooLong: {
      char text[160];
      std::snprintf(text, sizeof text, kWaveTooLongFormat, static_cast<long long>(parse.waveBlocks),
                    static_cast<int>(kMaxWaveBlocks));
      ShowFileProblem(m_context.Ui(), text);
      break;
    }
  }
  return DUMP_FAILED;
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
