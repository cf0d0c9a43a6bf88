/*
 * Moves a dump header between its fields and its 18-byte layout, and keeps the two forms of each
 * block count in step when one is set. Reading goes through SetFirst16Bytes for both the short and
 * the full layout.
 */
#include "transfer/dump_header.h"

#include "transfer/le_bytes.h"

DumpBlock g_transferBlock;

using namespace dump_header_offset;

void DumpHeader::ToBytes(uint8_t out[kSize]) const {
  out[kDataType] = dataType;
  out[kTotalBlocksLo] = totalBlocksLo;
  out[kTotalBlocksHi] = totalBlocksHi;
  out[kBankCount] = bankCount;
  out[kVoiceCount] = voiceCount;
  out[kWaveBlocksLo] = waveBlocksLo;
  out[kWaveBlocksHi] = waveBlocksHi;
  out[kNb] = nb;
  out[kNv] = nv;
  out[kUnused9] = unused9;
  StoreU16(out + kTotalBlocks, totalBlocks);
  StoreU16(out + kWaveBlocks, waveBlocks);
  for (size_t i = 0; i < unused14.size(); ++i)
    out[kUnused14 + i] = unused14[i];
}

DumpHeader DumpHeader::FromBytes(const uint8_t in[kSize]) {
  DumpHeader h;
  // This reaches offset 15, the second byte of unused14, so only the last two bytes are left to
  // copy here.
  h.SetFirst16Bytes(in);
  h.unused14[2] = in[kUnused14 + 2];
  h.unused14[3] = in[kUnused14 + 3];
  return h;
}

// The packed bytes and the 16-bit counts are copied independently, so input in which they differ
// leaves them differing.
void DumpHeader::SetFirst16Bytes(const uint8_t in[16]) {
  dataType = in[kDataType];
  totalBlocksLo = in[kTotalBlocksLo];
  totalBlocksHi = in[kTotalBlocksHi];
  bankCount = in[kBankCount];
  voiceCount = in[kVoiceCount];
  waveBlocksLo = in[kWaveBlocksLo];
  waveBlocksHi = in[kWaveBlocksHi];
  nb = in[kNb];
  nv = in[kNv];
  unused9 = in[kUnused9];
  totalBlocks = LoadU16(in + kTotalBlocks);
  waveBlocks = LoadU16(in + kWaveBlocks);
  unused14[0] = in[kUnused14];
  unused14[1] = in[kUnused14 + 1];
}

void DumpHeader::SetCount(DumpHeaderCount count, uint16_t value) {
  // Setting 300 (0x012C) stores 300 in the field, 0x2C in the low byte and 0x01 in the high byte.
  const bool total = count == DumpHeaderCount::kTotalBlocks;
  (total ? totalBlocks : waveBlocks) = value;
  (total ? totalBlocksLo : waveBlocksLo) = static_cast<uint8_t>(value);
  (total ? totalBlocksHi : waveBlocksHi) = static_cast<uint8_t>(value >> 8);
}

uint16_t DumpHeader::PackedCount(DumpHeaderCount count) const {
  const bool total = count == DumpHeaderCount::kTotalBlocks;
  const uint8_t lo = total ? totalBlocksLo : waveBlocksLo;
  const uint8_t hi = total ? totalBlocksHi : waveBlocksHi;
  return static_cast<uint16_t>(hi * 256 + lo);
}
