#include "files/wav_parser.h"

#include <algorithm>
#include <cstring>

#include "files/wav_layout.h"
#include "transfer/le_bytes.h"

WavParse ParseWavHeader(ByteReader& reader) {
  WavParse parse;
  WavFormat& format = parse.format;
  bool haveFmt = false;
  bool haveData = false;

  // A read that runs into the end of the file ends the walk. Sizes are unsigned: one that runs
  // past the end is skipped over, and the next read ends the walk.
  while (!haveData) {
    uint8_t id[kChunkIdSize];
    if (!reader.ReadExactly(id, kChunkIdSize))
      break;
    if (std::memcmp(id, "WAVE", kChunkIdSize) == 0)
      continue;  // the RIFF form type: no size follows
    uint8_t sizeBytes[kChunkSizeSize];
    if (!reader.ReadExactly(sizeBytes, kChunkSizeSize))
      break;
    const uint32_t size = LoadU32(sizeBytes);
    if (std::memcmp(id, "RIFF", kChunkIdSize) == 0)
      continue;  // its body is the rest of the walk
    if (std::memcmp(id, "fmt ", kChunkIdSize) == 0) {
      // Its fields would be read from the chunks after it, and the walk would lose its place.
      if (size < fmt_offset::kSize) {
        parse.fmtSize = size;
        parse.problem = WavProblem::kShortFmt;
        return parse;
      }
      uint8_t fmt[fmt_offset::kSize];
      if (!reader.ReadExactly(fmt, fmt_offset::kSize))
        break;
      format.formatTag = LoadU16(fmt + fmt_offset::kFormatTag);
      format.channels = LoadU16(fmt + fmt_offset::kChannels);
      format.sampleRate = static_cast<int32_t>(LoadU32(fmt + fmt_offset::kSampleRate));
      format.byteRate = static_cast<int32_t>(LoadU32(fmt + fmt_offset::kByteRate));
      format.blockAlign = static_cast<int16_t>(LoadU16(fmt + fmt_offset::kBlockAlign));
      format.bitsPerSample = static_cast<int16_t>(LoadU16(fmt + fmt_offset::kBitsPerSample));
      haveFmt = true;
      // The rest of a longer fmt chunk, then the pad byte of an odd one.
      reader.Skip(static_cast<int64_t>(size) - static_cast<int64_t>(fmt_offset::kSize));
      reader.Skip(size & 1);
      continue;
    }
    if (std::memcmp(id, "data", kChunkIdSize) == 0) {
      if (!haveFmt) {
        parse.problem = WavProblem::kDataBeforeFmt;
        return parse;
      }
      parse.dataSize = size;
      parse.heldDataSize = std::min<uint64_t>(size, reader.Remaining());
      parse.cut = parse.heldDataSize < size;
      haveData = true;  // the reader now stands at the first sample
      continue;
    }
    reader.Skip(static_cast<int64_t>(size) + (size & 1));
  }

  if (!haveFmt) {
    parse.problem = WavProblem::kNoFmt;
    return parse;
  }
  if (!haveData) {
    parse.problem = WavProblem::kNoData;
    return parse;
  }
  if (format.blockAlign <= 0) {
    parse.problem = WavProblem::kBadBlockAlign;
    return parse;
  }

  parse.declaredFrames = parse.dataSize / format.blockAlign;
  parse.frames =
      static_cast<int64_t>(parse.heldDataSize / static_cast<uint64_t>(format.blockAlign));
  parse.waveBlocks = (parse.frames * 2 + kDumpBlockSize - 1) / kDumpBlockSize;
  if (parse.waveBlocks <= kMaxWaveBlocks) {
    parse.counted = true;
    DumpHeader& header = parse.header;
    header.dataType = kDataTypeVoice;
    header.bankCount = 0;
    header.voiceCount = 1;
    header.nb = 127;
    header.nv = 127;
    header.waveBlocks = static_cast<uint16_t>(parse.waveBlocks);
    header.totalBlocks = static_cast<uint16_t>(header.voiceCount + parse.waveBlocks);
  }
  if ((format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.channels != 1)
    parse.problem = WavProblem::kNotSupported;
  else if (!parse.counted)
    parse.problem = WavProblem::kTooLong;
  return parse;
}
