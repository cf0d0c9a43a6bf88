// The dump-file side of the file endpoint: both header styles on reading, the new style on
// writing.
#include <cstdio>
#include <optional>
#include <string>

#include "files/dump_file_layout.h"
#include "files/dump_file_parser.h"
#include "files/file_endpoint.h"
#include "files/file_messages.h"
#include "files/file_problem.h"
#include "files/open_partial_file.h"
#include "platform/files/system_file.h"
#include "platform/ui/user_interface.h"
#include "transfer/le_bytes.h"

namespace {

// Why a dump file's header cannot be read, when its size says: "the file is 1010 bytes long...".
std::string ShortDumpReason(std::FILE* file) {
  const std::optional<uint64_t> size = PlainFileSize(file);
  if (!size || *size >= kDumpBlockSize)
    return "";
  return "the file is " + std::to_string(*size) + " bytes long, and a dump file holds at least " +
         "one block of " + std::to_string(kDumpBlockSize) +
         " bytes: it was cut short, or is not a dump file";
}

}  // namespace

DumpStatus CFileEndpoint::ReadDumpHeader(DumpHeader* header) {
  FileByteReader reader(m_pFile);
  const DumpFileParse parse = ParseDumpFileHeader(reader);
  m_bOldStyle = parse.oldStyle;
  if (parse.problem == DumpFileProblem::kCantReadHeader) {
    ShowUnreadableFile(m_context.Ui(), kCantReadFileHeaderText, m_pFile, m_szName, "a dump file",
                       ShortDumpReason(m_pFile));
    return DUMP_FAILED;
  }
  if (parse.oldStyle)
    m_context.Ui().ShowMessage(kReadingOldStyleText);
  if (parse.problem == DumpFileProblem::kCantReadOldStyle) {
    ShowUnreadableFile(m_context.Ui(), kCantReadOldStyleText, m_pFile, m_szName, "a dump file");
    return DUMP_FAILED;
  }
  *header = parse.header;
  if (parse.problem == DumpFileProblem::kBadDataType) {
    char text[64];
    std::snprintf(text, sizeof text, kBadHeaderFormat, header->dataType, header->nb, header->nv);
    ShowFileProblem(m_context.Ui(), text);
    return DUMP_FAILED;
  }
  if (parse.problem == DumpFileProblem::kShorterThanHeader) {
    ShowFileProblem(m_context.Ui(), kCantReadFileHeaderText,
                    "\"" + m_szName + "\" ends after " + std::to_string(parse.blocksInFile) +
                        " of " + std::to_string(header->totalBlocks) + " blocks");
    return DUMP_FAILED;
  }
  return DUMP_OK;
}

void CFileEndpoint::ReadDumpBlock(DumpBlock* block) {
  // Past the end of a file shorter than its header says, the block keeps what it held.
  std::fread(block->bytes.data(), 1, kDumpBlockSize, m_pFile);
}

DumpStatus CFileEndpoint::WriteDumpBlock(DumpBlock* block) {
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
  return WriteToPartialFile(m_context.Ui(), m_partial.get(), block->bytes.data(), kDumpBlockSize)
             ? DUMP_OK
             : DUMP_FAILED;
}
