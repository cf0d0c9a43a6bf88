// Dump files as the simulated sampler reads and writes them: an independent copy of the file
// layout on purpose (see simulated_sampler.h), not the program's files/.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/files/utf8_path.h"
#include "sim/sim_block_file.h"
#include "sim/simulated_sampler.h"
#include "transfer/le_bytes.h"

namespace {

constexpr uint32_t kTrailerMagic = 0x1C679068;
constexpr size_t kOldHeaderSize = 16;

// The trailer inside block 0 of a new-style dump file.
namespace trailer {
constexpr size_t kAt = 1000;
constexpr size_t kMagic = 0;
constexpr size_t kVersion = 4;
constexpr size_t kDataType = 6;
constexpr size_t kBankCount = 7;
constexpr size_t kVoiceCount = 8;
constexpr size_t kZero9 = 9;
constexpr size_t kTotalBlocks = 10;
constexpr size_t kWaveBlocks = 12;
constexpr size_t kZero14 = 14;
constexpr size_t kSize = 16;
}  // namespace trailer

bool WriteBlocks(const std::string& path, const std::vector<DumpBlock>& blocks) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (!out)
    return false;
  for (const DumpBlock& block : blocks)
    out.write(reinterpret_cast<const char*>(block.bytes.data()), kDumpBlockSize);
  return static_cast<bool>(out);
}

// What stands at a path that is not a regular file, as the refusal names it; empty for a regular
// file. Nothing is opened: a FIFO would wait for a writer, and a device never ends.
std::string NotARegularFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(Utf8Path(path), error);
  switch (status.type()) {
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::not_found:
      return "";
    case std::filesystem::file_type::directory:
      return "it is a folder";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "it is a device, not a dump file";
    case std::filesystem::file_type::fifo:
      return "it is a FIFO, not a dump file";
    case std::filesystem::file_type::socket:
      return "it is a socket, not a dump file";
    default:
      return error ? "" : "it is not a regular file";
  }
}

}  // namespace

size_t SimDump::BlockCount() const {
  return file ? file->Count() : blocks.size();
}

bool SimDump::BlockAt(size_t index, DumpBlock& block) const {
  if (file)
    return file->Read(index, block);
  if (index >= blocks.size())
    return false;
  block = blocks[index];
  return true;
}

bool LoadDumpFile(const std::string& path, SimDump& dump, std::string& error) {
  if (const std::string kind = NotARegularFile(path); !kind.empty()) {
    error = kind;
    return false;
  }
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(Utf8Path(path), sizeError);
  // Block 0 up to the end of its trailer: an old-style header and the start of its first block,
  // or the trailer of a new-style file.
  std::array<uint8_t, trailer::kAt + trailer::kSize> first{};
  in.read(reinterpret_cast<char*>(first.data()), first.size());
  if (sizeError || in.gcount() != static_cast<std::streamsize>(first.size())) {
    error = "too short for a dump file header";
    return false;
  }

  DumpHeader header;
  size_t blocksAt = 0;
  const uint8_t* t = first.data() + trailer::kAt;
  if (LoadU32(t + trailer::kMagic) == kTrailerMagic) {
    header.dataType = t[trailer::kDataType];
    header.bankCount = t[trailer::kBankCount];
    header.voiceCount = t[trailer::kVoiceCount];
    header.SetCount(DumpHeaderCount::kTotalBlocks, LoadU16(t + trailer::kTotalBlocks));
    header.SetCount(DumpHeaderCount::kWaveBlocks, LoadU16(t + trailer::kWaveBlocks));
    header.nb = 127;
    header.nv = 127;
  } else {
    header.SetFirst16Bytes(first.data());
    for (DumpHeaderCount count : {DumpHeaderCount::kTotalBlocks, DumpHeaderCount::kWaveBlocks})
      header.SetCount(count, header.PackedCount(count));
    blocksAt = kOldHeaderSize;
    // No trailer, and what stands in front is no header of a dump the sampler makes.
    if (header.dataType > 3) {
      error = "not a dump file: no header of a full dump, voice, bank or effect";
      return false;
    }
  }

  const uintmax_t needed = blocksAt + uintmax_t{header.totalBlocks} * kDumpBlockSize;
  if (size < needed) {
    error = "shorter than its header says (" + std::to_string(header.totalBlocks) + " blocks)";
    return false;
  }
  dump.header = header;
  dump.blocks.clear();
  dump.file = std::make_shared<SimBlockFile>(std::move(in), blocksAt, header.totalBlocks);
  return true;
}

bool SaveDumpFile(const std::string& path, const SimDump& dump) {
  std::vector<DumpBlock> blocks = dump.blocks;
  if (!blocks.empty()) {
    uint8_t* t = blocks[0].bytes.data() + trailer::kAt;
    const DumpHeader& h = dump.header;
    StoreU32(t + trailer::kMagic, kTrailerMagic);
    StoreU16(t + trailer::kVersion, 1);
    t[trailer::kDataType] = h.dataType;
    t[trailer::kBankCount] = h.bankCount;
    t[trailer::kVoiceCount] = h.voiceCount;
    t[trailer::kZero9] = 0;
    StoreU16(t + trailer::kTotalBlocks, h.totalBlocks);
    StoreU16(t + trailer::kWaveBlocks, h.waveBlocks);
    StoreU16(t + trailer::kZero14, 0);
  }
  return WriteBlocks(path, blocks);
}

bool SaveRawBlocks(const std::string& path, const SimDump& dump) {
  return WriteBlocks(path, dump.blocks);
}
