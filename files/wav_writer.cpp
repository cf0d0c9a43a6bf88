// The WAV side of the file endpoint as a destination: a received voice stored as 16-bit mono PCM.
#include <cstdio>

#include "files/file_endpoint.h"
#include "files/open_partial_file.h"
#include "files/voice_params.h"
#include "files/wav_header.h"
#include "files/wav_layout.h"

DumpStatus CFileEndpoint::WriteWavBlock(DumpBlock* block) {
  if (m_nBlock++ != 0)
    return WriteToPartialFile(m_context.Ui(), m_partial.get(), block->bytes.data(), kDumpBlockSize)
               ? DUMP_OK
               : DUMP_FAILED;
  // The parameter block is not stored: it becomes the header.
  const VoiceParams params = ReadVoiceParams(*block);
  m_nFrames = static_cast<int32_t>(params.end);
  const int32_t sampleRate = params.sampleRate;
  // In 32-bit two's complement, as the sizes were always declared; never corrected afterwards.
  // A voice of fewer than 2 frames counts -2 or -1 (a voice made from a WAV file declares its
  // frames less 2): that would declare almost 4 GB of samples, and a RIFF size below the header's
  // own, so it declares none.
  const uint32_t frames = m_nFrames < 0 ? 0 : static_cast<uint32_t>(m_nFrames);
  uint8_t h[wav_header_offset::kSize];
  MakeWav16Header(h, frames, sampleRate);
  return WriteToPartialFile(m_context.Ui(), m_partial.get(), h, wav_header_offset::kSize)
             ? DUMP_OK
             : DUMP_FAILED;
}
