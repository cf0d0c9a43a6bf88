// Reads the header of a dump file, new style (the trailer at bytes 1000-1015 of block 0) or old
// style (a 16-byte header in front of the blocks), and says what is wrong with it if anything.
// It shows nothing: the file endpoint turns a problem into the program's message.
#pragma once

#include <cstdint>

#include "files/byte_reader.h"
#include "transfer/dump_header.h"

enum class DumpFileProblem {
  kNone,
  kCantReadHeader,     // the file ends before the trailer's last byte
  kCantReadOldStyle,   // no magic number in the trailer, and the file ends within 16 bytes
  kBadDataType,        // the header names no kind of dump; `header` holds what was read
  kShorterThanHeader,  // the file ends before the header's last block (DumpFileParse::blocksInFile)
};

struct DumpFileParse {
  DumpFileProblem problem = DumpFileProblem::kNone;
  // Found before the old-style header is read, so known for kCantReadOldStyle too.
  bool oldStyle = false;
  DumpHeader header;
  // Where block 0 begins; the reader stands there when the header is good.
  uint64_t firstBlockOffset = 0;
  // The whole blocks the file holds, for kShorterThanHeader.
  uint64_t blocksInFile = 0;
};

DumpFileParse ParseDumpFileHeader(ByteReader& reader);
