// The dump-file side of the file endpoint: both header styles on reading, the new style on
// writing.
#include <cstdio>

#include "files/dump_file_layout.h"
#include "files/file_endpoint.h"
#include "files/file_messages.h"
#include "platform/ui/user_interface.h"
#include "transfer/le_bytes.h"

DumpStatus CFileEndpoint::ReadDumpHeader(DumpHeader* header) {
  uint8_t trailer[kTrailerSize];
  if (std::fseek(m_pFile, kTrailerOffset, SEEK_SET) != 0 ||
      std::fread(trailer, 1, kTrailerSize, m_pFile) != kTrailerSize) {
    ShowUnreadable(kCantReadFileHeaderText);
    return DUMP_FAILED;
  }
  std::fseek(m_pFile, 0, SEEK_SET);

  m_bOldStyle = LoadU32(trailer + trailer_offset::kMagic) != kDumpFileMagic;
  if (!m_bOldStyle) {
    header->dataType = trailer[trailer_offset::kDataType];
    header->bankCount = trailer[trailer_offset::kBankCount];
    header->voiceCount = trailer[trailer_offset::kVoiceCount];
    header->totalBlocks = LoadU16(trailer + trailer_offset::kTotalBlocks);
    header->waveBlocks = LoadU16(trailer + trailer_offset::kWaveBlocks);
    header->totalBlocksLo = static_cast<uint8_t>(header->totalBlocks);
    header->totalBlocksHi = static_cast<uint8_t>(header->totalBlocks >> 8);
    header->waveBlocksLo = static_cast<uint8_t>(header->waveBlocks);
    header->waveBlocksHi = static_cast<uint8_t>(header->waveBlocks >> 8);
    header->nb = 127;
    header->nv = 127;
  } else {
    ShowMessage(kReadingOldStyleText);
    uint8_t old[kOldStyleHeaderSize];
    if (std::fread(old, 1, kOldStyleHeaderSize, m_pFile) != kOldStyleHeaderSize) {
      ShowUnreadable(kCantReadOldStyleText);
      return DUMP_FAILED;
    }
    // Block 0 follows at offset 16, where the file now stands.
    header->SetFirst16Bytes(old);
    header->totalBlocks =
        static_cast<uint16_t>(header->totalBlocksHi * 256 + header->totalBlocksLo);
    header->waveBlocks = static_cast<uint16_t>(header->waveBlocksHi * 256 + header->waveBlocksLo);
  }

  if (header->dataType > kDataTypeEffect) {
    char text[64];
    std::snprintf(text, sizeof text, kBadHeaderFormat, header->dataType, header->nb, header->nv);
    ShowMessage(text);
    return DUMP_FAILED;
  }
  return DUMP_OK;
}

void CFileEndpoint::ReadDumpBlock(DumpBlock* block) {
  // Past the end of a file shorter than its header says, the block keeps what it held.
  std::fread(block->bytes.data(), 1, kDumpBlockSize, m_pFile);
}

void CFileEndpoint::WriteDumpBlock(DumpBlock* block) {
  if (m_nBlock++ == 0) {
    uint8_t* t = block->bytes.data() + kTrailerOffset;
    StoreU32(t + trailer_offset::kMagic, kDumpFileMagic);
    StoreU16(t + trailer_offset::kVersion, kTrailerVersion);
    t[trailer_offset::kDataType] = m_header.dataType;
    t[trailer_offset::kBankCount] = m_header.bankCount;
    t[trailer_offset::kVoiceCount] = m_header.voiceCount;
    t[trailer_offset::kZero9] = 0;
    StoreU16(t + trailer_offset::kTotalBlocks, m_header.totalBlocks);
    StoreU16(t + trailer_offset::kWaveBlocks, m_header.waveBlocks);
    StoreU16(t + trailer_offset::kZero14, 0);
  }
  // A failed write shows when the file is put in place.
  std::fwrite(block->bytes.data(), 1, kDumpBlockSize, m_pFile);
}
