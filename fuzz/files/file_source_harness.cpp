#include "fuzz/files/file_source_harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/dump_file_layout.h"
#include "files/file_endpoint.h"
#include "files/file_messages.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "tests/support/scripted_ui.h"
#include "transfer/le_bytes.h"

namespace {

// One folder for the whole run, removed at a normal exit.
class InputFolder {
 public:
  InputFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tamblo-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
      m_path = buffer.data();
  }
  ~InputFolder() {
    if (!m_path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_path, ignored);
    }
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// The lowest free descriptor: it moves up when a descriptor is left open.
int LowestFreeDescriptor() {
  const int probe = dup(STDERR_FILENO);
  if (probe >= 0)
    close(probe);
  return probe;
}

std::string AcceptedWavFault(const CFileEndpoint& endpoint, const DumpHeader& header) {
  if (!endpoint.IsWav())
    return "a .wav file was read as a dump file";
  if (header.dataType != kDataTypeVoice || header.bankCount != 0 || header.voiceCount != 1)
    return "an accepted WAV file is not one voice";
  if (header.totalBlocks != header.waveBlocks + 1)
    return "an accepted WAV file's totalBlocks is not waveBlocks + 1";
  if (endpoint.Channels() != 1 || (endpoint.BitsPerSample() != 8 && endpoint.BitsPerSample() != 16))
    return "a WAV file that is not 8 or 16-bit mono was accepted";
  if (endpoint.BlockAlign() <= 0 || endpoint.Frames() < 0)
    return "an accepted WAV file has no sound frame count";
  const int64_t needed = (static_cast<int64_t>(endpoint.Frames()) * 2 + kDumpBlockSize - 1) /
                         static_cast<int64_t>(kDumpBlockSize);
  if (needed != header.waveBlocks)
    return "an accepted WAV file's waveBlocks do not hold its frames";
  return "";
}

// A dump file's block i is the file's 1024 bytes from its start (after the 16-byte header of an
// old-style file) on; past the end of the file the block keeps what it held before.
std::string DumpBlockFault(const std::vector<uint8_t>& file, size_t start, int32_t index,
                           const DumpBlock& before, const DumpBlock& after) {
  const size_t offset = start + static_cast<size_t>(index) * kDumpBlockSize;
  const size_t inFile = offset < file.size() ? std::min(kDumpBlockSize, file.size() - offset) : 0;
  // Compared a range at a time: blocks past the end of the file can number tens of thousands.
  if (inFile > 0 && std::memcmp(after.bytes.data(), file.data() + offset, inFile) != 0)
    return "block " + std::to_string(index) + " is not the file's bytes";
  if (std::memcmp(after.bytes.data() + inFile, before.bytes.data() + inFile,
                  kDumpBlockSize - inFile) != 0)
    return "block " + std::to_string(index) + " changed past the end of the file";
  return "";
}

std::string ReadFile(const std::string& path, const std::vector<uint8_t>& file,
                     const std::string& extension) {
  ScriptedUserInterface ui;
  ui.AddFileAnswer(path);
  CancelRequest cancel;
  const TransferContext context(ui, DefaultSteadyClock(), cancel);
  auto endpoint = std::make_unique<CFileEndpoint>(EndpointRole::kSource, context);
  if (endpoint->Open() != DUMP_OK)
    return "Open did not take the path the dialog gave";

  DumpHeader header{};
  const DumpStatus status = endpoint->ReadHeader(&header);
  if (status == DUMP_FAILED) {
    const std::vector<std::string> messages = ui.Messages();
    if (messages.empty() || messages.back().empty())
      return "ReadHeader failed without telling the user";
    if (messages.back() == kReadingOldStyleText)
      return "ReadHeader failed after only the old-style notice";
    return "";
  }
  if (status != DUMP_OK)
    return "ReadHeader returned " + std::to_string(DumpStatusValue(status));

  if (extension == "wav") {
    const std::string fault = AcceptedWavFault(*endpoint, header);
    if (!fault.empty())
      return fault;
  } else if (header.dataType > kDataTypeEffect) {
    return "a dump file of dataType " + std::to_string(header.dataType) + " was accepted";
  }

  const size_t start = endpoint->IsOldStyle() ? kOldStyleHeaderSize : 0;
  // Every block from the file is checked, and two past its end: the ones after those read
  // nothing more, and checking tens of thousands of them would only slow the fuzzer down.
  const int32_t checked = static_cast<int32_t>(file.size() / kDumpBlockSize) + 2;
  DumpBlock block;
  for (int32_t i = 0; i < header.totalBlocks; ++i) {
    if (i >= checked) {
      if (endpoint->ReadBlock(&block) != DUMP_OK)
        return "ReadBlock " + std::to_string(i) + " failed";
      continue;
    }
    // A pattern of its own in every block, so that bytes left alone can be told apart.
    block.bytes.fill(static_cast<uint8_t>(0xA5 ^ i));
    const DumpBlock before = block;
    if (endpoint->ReadBlock(&block) != DUMP_OK)
      return "ReadBlock " + std::to_string(i) + " failed";
    if (endpoint->IsWav()) {
      if (i == 0 && static_cast<int32_t>(LoadU32(block.bytes.data() + 4)) != endpoint->Frames())
        return "the made-up parameter block does not carry the frame count";
    } else if (std::string fault = DumpBlockFault(file, start, i, before, block); !fault.empty()) {
      return fault;
    }
  }
  if (endpoint->Close() != DUMP_OK)
    return "Close of a source failed";
  return "";
}

}  // namespace

std::string ReadThroughFileEndpoint(const uint8_t* data, size_t size,
                                    const std::string& extension) {
  static InputFolder folder;
  if (folder.Path().empty())
    return "no folder for the input file";
  const std::string path = folder.Path() + "/input." + extension;
  if (!WriteInput(path, data, size))
    return "the input file could not be written";

  const int freeBefore = LowestFreeDescriptor();
  std::string fault = ReadFile(path, std::vector<uint8_t>(data, data + size), extension);
  if (fault.empty() && LowestFreeDescriptor() != freeBefore)
    fault = "a file descriptor stayed open after the endpoint was deleted";
  return fault;
}
