// Dump files as the simulated sampler reads and writes them: an independent copy of the file
// layout on purpose (see simulated_sampler.h), not the program's files/.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/files/utf8_path.h"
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

}  // namespace

bool LoadDumpFile(const std::string& path, SimDump& dump, std::string& error) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (file.size() < trailer::kAt + trailer::kSize) {
    error = "too short for a dump file header";
    return false;
  }

  DumpHeader header;
  size_t blocksAt = 0;
  const uint8_t* t = file.data() + trailer::kAt;
  if (LoadU32(t + trailer::kMagic) == kTrailerMagic) {
    header.dataType = t[trailer::kDataType];
    header.bankCount = t[trailer::kBankCount];
    header.voiceCount = t[trailer::kVoiceCount];
    header.totalBlocks = LoadU16(t + trailer::kTotalBlocks);
    header.waveBlocks = LoadU16(t + trailer::kWaveBlocks);
    header.totalBlocksLo = static_cast<uint8_t>(header.totalBlocks);
    header.totalBlocksHi = static_cast<uint8_t>(header.totalBlocks >> 8);
    header.waveBlocksLo = static_cast<uint8_t>(header.waveBlocks);
    header.waveBlocksHi = static_cast<uint8_t>(header.waveBlocks >> 8);
    header.nb = 127;
    header.nv = 127;
  } else {
    header.SetFirst16Bytes(file.data());
    header.totalBlocks = static_cast<uint16_t>(header.totalBlocksHi * 256 + header.totalBlocksLo);
    header.waveBlocks = static_cast<uint16_t>(header.waveBlocksHi * 256 + header.waveBlocksLo);
    blocksAt = kOldHeaderSize;
  }

  const size_t needed = blocksAt + size_t{header.totalBlocks} * kDumpBlockSize;
  if (file.size() < needed) {
    error = "shorter than its header says (" + std::to_string(header.totalBlocks) + " blocks)";
    return false;
  }
  dump.header = header;
  dump.blocks.assign(header.totalBlocks, DumpBlock{});
  for (size_t i = 0; i < dump.blocks.size(); ++i)
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(blocksAt + i * kDumpBlockSize),
                kDumpBlockSize, dump.blocks[i].bytes.begin());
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
