#include "fuzz/files/parser_checks.h"

#include <algorithm>
#include <cstring>

#include "files/dump_file_layout.h"
#include "files/dump_file_parser.h"
#include "files/wav_parser.h"
#include "transfer/le_bytes.h"

std::string CheckDumpFileParse(const uint8_t* data, size_t size) {
  MemoryByteReader reader(data, size);
  const DumpFileParse parse = ParseDumpFileHeader(reader);
  if (size < kTrailerOffset + kTrailerSize)
    return parse.problem == DumpFileProblem::kCantReadHeader
               ? ""
               : "a file too short for the trailer was not refused";
  if (parse.problem == DumpFileProblem::kCantReadHeader)
    return "a file long enough for the trailer was refused as too short";
  if (parse.problem == DumpFileProblem::kCantReadOldStyle)
    return "a file long enough for the old-style header was refused as too short";

  const uint8_t* trailer = data + kTrailerOffset;
  const bool oldStyle = LoadU32(trailer + trailer_offset::kMagic) != kDumpFileMagic;
  if (parse.oldStyle != oldStyle)
    return "the style does not follow the trailer's magic number";
  const DumpHeader& h = parse.header;
  const uint8_t dataType = oldStyle ? data[0] : trailer[trailer_offset::kDataType];
  if (h.dataType != dataType)
    return "the dataType is not the file's";
  if ((parse.problem == DumpFileProblem::kBadDataType) != (dataType > kDataTypeEffect))
    return "a dataType of " + std::to_string(dataType) + " was judged wrongly";
  if (oldStyle) {
    if (h.totalBlocks != data[2] * 256 + data[1] || h.waveBlocks != data[6] * 256 + data[5])
      return "the old-style counts are not the file's";
  } else if (h.totalBlocks != LoadU16(trailer + trailer_offset::kTotalBlocks) ||
             h.waveBlocks != LoadU16(trailer + trailer_offset::kWaveBlocks) ||
             h.bankCount != trailer[trailer_offset::kBankCount] ||
             h.voiceCount != trailer[trailer_offset::kVoiceCount]) {
    return "the trailer's counts are not the file's";
  }
  const uint64_t first = oldStyle ? kOldStyleHeaderSize : 0;
  if (parse.firstBlockOffset != first || reader.Position() != first)
    return "the reader does not stand at block 0";
  if (parse.problem != DumpFileProblem::kBadDataType) {
    const bool shorter = size - first < uint64_t{h.totalBlocks} * kDumpBlockSize;
    if ((parse.problem == DumpFileProblem::kShorterThanHeader) != shorter)
      return "a file was judged wrongly against the blocks its header counts";
    if (shorter && parse.blocksInFile != (size - first) / kDumpBlockSize)
      return "the blocks a short file holds were miscounted";
  }
  return "";
}

std::string CheckWavParse(const uint8_t* data, size_t size) {
  constexpr int64_t kBlock = static_cast<int64_t>(kDumpBlockSize);
  MemoryByteReader reader(data, size);
  const WavParse parse = ParseWavHeader(reader);
  if (parse.counted) {
    const DumpHeader& h = parse.header;
    if (h.dataType != kDataTypeVoice || h.bankCount != 0 || h.voiceCount != 1)
      return "a counted WAV file is not one voice";
    if (h.totalBlocks != h.waveBlocks + 1 || h.waveBlocks != parse.waveBlocks)
      return "a counted WAV file's totalBlocks is not waveBlocks + 1";
    if (parse.waveBlocks > kMaxWaveBlocks)
      return "a WAV file too long for a voice was counted";
  }
  if (parse.problem != WavProblem::kNone)
    return parse.problem == WavProblem::kTooLong && parse.waveBlocks <= kMaxWaveBlocks
               ? "a WAV file that fits a voice was refused as too long"
               : "";

  const WavFormat& f = parse.format;
  if (f.channels != 1 || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
    return "a WAV file that is not 8 or 16-bit mono was accepted";
  const uint64_t at = reader.Position();
  const uint64_t held = std::min<uint64_t>(parse.dataSize, at <= size ? size - at : 0);
  if (parse.cut != (held < parse.dataSize))
    return "a data chunk was judged wrongly against the end of the file";
  if (f.blockAlign <= 0 || parse.frames != static_cast<int64_t>(held / f.blockAlign) ||
      parse.declaredFrames != parse.dataSize / f.blockAlign)
    return "an accepted WAV file's frames are not the data it holds over its block align";
  if (!parse.counted || parse.waveBlocks != (parse.frames * 2 + kBlock - 1) / kBlock)
    return "an accepted WAV file's wave blocks do not hold its frames";
  if (at < 8 || at > size || std::memcmp(data + at - 8, "data", 4) != 0 ||
      LoadU32(data + at - 4) != parse.dataSize)
    return "the reader does not stand just after the data chunk's header";
  return "";
}
