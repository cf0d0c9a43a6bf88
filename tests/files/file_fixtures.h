// Small files made in the tests: WAV files chunk by chunk, dump files of both styles, and the
// endpoint driven the way a transfer drives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/file_endpoint.h"
#include "tests/support/scripted_ui.h"
#include "transfer/dump_header.h"

using Bytes = std::vector<uint8_t>;

// One RIFF chunk. The declared size is the body's unless given; a pad byte follows an odd body.
struct Chunk {
  std::string id;
  Bytes body;
  std::optional<uint32_t> declaredSize;
};
// "RIFF" size "WAVE" then the chunks.
Bytes RiffWave(const std::vector<Chunk>& chunks);
// A fmt chunk with a 16-byte body (and `extra` bytes after it).
Chunk FmtChunk(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
               uint16_t blockAlign, size_t extra = 0);
// A PCM fmt chunk with the block align that follows from bits and channels.
Chunk PcmFmt(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample);
// A data chunk; `declaredSize` may say more than the body holds.
Chunk DataChunk(Bytes samples, std::optional<uint32_t> declaredSize = std::nullopt);
// A mono 16-bit file of n frames counting 0, 1, 2 ... at the given rate.
Bytes Mono16(uint32_t sampleRate, uint32_t frames);
// Samples 0, 1, 2 ... as 16-bit little-endian.
Bytes Ramp16(uint32_t frames);

// The blocks of a dump, each filled with its own index, for a header of the given counts.
struct DumpFixture {
  uint8_t dataType = kDataTypeVoice;
  uint8_t bankCount = 0;
  uint8_t voiceCount = 1;
  uint16_t totalBlocks = 3;
  uint16_t waveBlocks = 2;
};
Bytes DumpBlocks(uint16_t totalBlocks);
// The blocks with the trailer of a new-style file in block 0.
Bytes NewStyleFile(const DumpFixture& d);
// The 16-byte header (nb, nv as given) in front of the blocks.
Bytes OldStyleFile(const DumpFixture& d, uint8_t nb, uint8_t nv);

// What a source endpoint made of a file: the status and messages of Open and ReadHeader, the
// header, and the blocks it then delivered (totalBlocks of them, or the first maxBlocks, each read
// into a block filled with `fill`).
struct ReadResult {
  DumpStatus status = DUMP_FAILED;
  DumpHeader header{};
  std::vector<std::string> messages;
  std::vector<DumpBlock> blocks;
};
ReadResult ReadFile(const std::string& path, uint8_t fill = 0, size_t maxBlocks = SIZE_MAX);

// Runs DoTransfer from one file to another through a scripted UI; yes/no questions get `answer`.
struct ConvertResult {
  DumpStatus status = DUMP_FAILED;
  std::vector<std::string> events;
};
ConvertResult ConvertFile(const std::string& in, const std::string& out, bool answer = false);

std::string Text(const Bytes& bytes);
