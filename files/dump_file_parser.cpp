#include "files/dump_file_parser.h"

#include "files/dump_file_layout.h"
#include "transfer/le_bytes.h"

DumpFileParse ParseDumpFileHeader(ByteReader& reader) {
  DumpFileParse parse;
  DumpHeader& header = parse.header;
  uint8_t trailer[kTrailerSize];
  if (!reader.SeekTo(kTrailerOffset) || !reader.ReadExactly(trailer, kTrailerSize)) {
    parse.problem = DumpFileProblem::kCantReadHeader;
    return parse;
  }
  // Blocks are read from where the reader stands: back at the start, or not at all.
  if (!reader.SeekTo(0)) {
    parse.problem = DumpFileProblem::kCantReadHeader;
    return parse;
  }

  parse.oldStyle = LoadU32(trailer + trailer_offset::kMagic) != kDumpFileMagic;
  if (!parse.oldStyle) {
    header.dataType = trailer[trailer_offset::kDataType];
    header.bankCount = trailer[trailer_offset::kBankCount];
    header.voiceCount = trailer[trailer_offset::kVoiceCount];
    header.SetCount(DumpHeaderCount::kTotalBlocks, LoadU16(trailer + trailer_offset::kTotalBlocks));
    header.SetCount(DumpHeaderCount::kWaveBlocks, LoadU16(trailer + trailer_offset::kWaveBlocks));
    header.nb = 127;
    header.nv = 127;
  } else {
    uint8_t old[kOldStyleHeaderSize];
    if (!reader.ReadExactly(old, kOldStyleHeaderSize)) {
      parse.problem = DumpFileProblem::kCantReadOldStyle;
      return parse;
    }
    // Block 0 follows at offset 16, where the reader now stands.
    parse.firstBlockOffset = kOldStyleHeaderSize;
    header.SetFirst16Bytes(old);
    // An old-style file's counts are what its packed copies say.
    for (DumpHeaderCount count : {DumpHeaderCount::kTotalBlocks, DumpHeaderCount::kWaveBlocks})
      header.SetCount(count, header.PackedCount(count));
  }

  if (header.dataType > kDataTypeEffect) {
    parse.problem = DumpFileProblem::kBadDataType;
    return parse;
  }
  // Sent as it stands, the blocks past the end would be copies of the last one read.
  const uint64_t remaining = reader.Remaining();
  if (remaining != kUnknownSize && remaining < uint64_t{header.totalBlocks} * kDumpBlockSize) {
    parse.problem = DumpFileProblem::kShorterThanHeader;
    parse.blocksInFile = remaining / kDumpBlockSize;
  }
  return parse;
}
