// Reads the header of a RIFF WAVE file: walks the chunks to the fmt chunk and the start of the
// samples, and says what keeps the file from being sent as a voice, if anything. It shows
// nothing: the file endpoint turns a problem into the program's message.
#pragma once

#include <cstdint>

#include "files/byte_reader.h"
#include "transfer/dump_header.h"

// In the order they are found.
enum class WavProblem {
  kNone,
  kShortFmt,       // a fmt chunk shorter than its 16 bytes of fields (WavParse::fmtSize)
  kDataBeforeFmt,  // a data chunk came before any fmt chunk
  kNoFmt,          // the file ended without a fmt chunk
  kNoData,         // the file ended without a data chunk
  kBadBlockAlign,  // the block align is 0 or negative: no frame count can be had
  kNotSupported,   // not 8- or 16-bit mono
  kTooLong,        // more wave blocks than a voice counts (WavParse::waveBlocks)
};

// The fields of the fmt chunk, as read (zero until one is found).
struct WavFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  int32_t sampleRate = 0;
  int32_t byteRate = 0;
  int16_t blockAlign = 0;
  int16_t bitsPerSample = 0;
};

struct WavParse {
  WavProblem problem = WavProblem::kNone;
  WavFormat format;
  // The size a fmt chunk declared; kept for kShortFmt.
  uint32_t fmtSize = 0;
  // The data chunk's size as declared, and the frames and wave blocks it makes: of the samples
  // the file holds when the chunk runs past the end of the file (`cut`).
  uint32_t dataSize = 0;
  bool cut = false;
  uint64_t heldDataSize = 0;  // the bytes of the chunk that are in the file
  int64_t declaredFrames = 0;
  int64_t frames = 0;
  int64_t waveBlocks = 0;
  // Set once the wave blocks are known to fit a voice (so for kNotSupported too): the voice
  // header's counts (dataType, bankCount, voiceCount, nb, nv, waveBlocks, totalBlocks).
  bool counted = false;
  DumpHeader header;
};

// The most wave blocks a voice counts: totalBlocks holds them and the parameter block in 16 bits.
constexpr int64_t kMaxWaveBlocks = 65534;

// On kNone the reader stands at the first sample.
WavParse ParseWavHeader(ByteReader& reader);
