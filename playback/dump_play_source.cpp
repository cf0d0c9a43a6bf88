/*
 * Turns a dump file into a stream of mono float frames for the player. The opening function lets
 * the file endpoint judge the file and word the errors, then opens it again as a plain stream and
 * parses the header itself. From the header and the first block it works out where the wave blocks
 * start, how many frames are declared and how many the file really holds. The source it returns
 * owns that stream and reads from it on demand, with Seek and Read sharing one position.
 */
#include "playback/dump_play_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "files/byte_reader.h"
#include "files/dump_file_parser.h"
#include "files/file_endpoint.h"
#include "files/file_reader_ui.h"
#include "files/file_summary.h"
#include "files/voice_params.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/files/system_file.h"
#include "transfer/le_bytes.h"

namespace {

constexpr int64_t kSamplesPerBlock = kDumpBlockSize / 2;

// Where the wave blocks of a dump lie and how they play.
struct WavePlan {
  // Counted from the first data block, not from the start of the file.
  int64_t firstBlock = 0;
  int64_t frames = 0;
  uint8_t rateCode = kRateCode36k;
};

class DumpPlaySource final : public PlaySource {
 public:
  DumpPlaySource(std::FILE* file, int64_t dataStart, int64_t heldFrames, PlayFacts facts)
      : m_file(file), m_dataStart(dataStart), m_held(heldFrames), m_facts(std::move(facts)) {}
  ~DumpPlaySource() override { std::fclose(m_file); }

  const PlayFacts& Facts() const override { return m_facts; }
  // One frame is one 16-bit sample, so frame 100 lies 200 bytes after the start of the data. The
  // limit is what the file holds, not the declared length: a seek past it leaves Read nothing to
  // give.
  bool Seek(int64_t frame) override {
    m_at = std::clamp<int64_t>(frame, 0, m_held);
    return SeekStream(m_file, m_dataStart + 2 * m_at, SEEK_SET);
  }
  size_t Read(float* out, size_t frames) override {
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(int64_t(frames), m_held - m_at));
    m_bytes.resize(2 * wanted);
    // Counts whole samples. The request is already cut to what the file was found to hold, so a
    // lower count means the read itself fell short.
    const size_t got = wanted ? std::fread(m_bytes.data(), 2, wanted, m_file) : 0;
    // Full scale becomes 1: -32768 gives -1 and 16384 gives 0.5.
    for (size_t k = 0; k < got; ++k)
      out[k] = static_cast<int16_t>(LoadU16(m_bytes.data() + 2 * k)) / 32768.0f;
    m_at += static_cast<int64_t>(got);
    if (got < wanted)
      m_readFailed = true;
    return got;
  }
  // With 72000 frames declared at 36000 Hz and only 43200 in the file, it says the file ends after
  // 1.20 s of its 2.00 s.
  std::string StopProblem() const override {
    if (m_at >= m_facts.frames)
      return "";
    const double at = double(m_at) / m_facts.rate;
    return std::string(m_readFailed ? "the file could not be read past " : "the file ends after ") +
           SecondsText(at) + " of its " + SecondsText(m_facts.Seconds()) + ": played what it holds";
  }

 private:
  std::FILE* m_file;
  int64_t m_dataStart;
  int64_t m_held;
  PlayFacts m_facts;
  int64_t m_at = 0;
  bool m_readFailed = false;
  std::vector<uint8_t> m_bytes;
};

std::string FileNameOf(const std::string& path) {
  // As char8_t the path is taken as UTF-8; as plain char, std::filesystem would read it in the
  // system's own narrow encoding.
  const std::u8string utf8(path.begin(), path.end());
  const std::u8string name = std::filesystem::path(utf8).filename().u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

std::unique_ptr<PlaySource> OpenDumpPlaySource(const std::string& path, std::string& error) {
  FileReaderUi ui(path);
  SteadyClock clock;
  CancelRequest cancel;
  const TransferContext context(ui, clock, cancel);
  CFileEndpoint endpoint(EndpointRole::kSource, context);
  DumpHeader header{};
  const bool read = endpoint.Open() == DUMP_OK && endpoint.ReadHeader(&header) == DUMP_OK;
  // A file that ends before its last block is refused for a Send, but what it holds plays.
  std::FILE* file =
      read || !endpoint.Path().empty() ? OpenFileStream(endpoint.Path(), "rb") : nullptr;
  DumpFileParse parse;
  if (file) {
    FileByteReader reader(file);
    parse = ParseDumpFileHeader(reader);
  }
  if (!file || (!read && parse.problem != DumpFileProblem::kShorterThanHeader)) {
    if (file)
      std::fclose(file);
    error = ui.Messages().empty() ? "The file could not be read." : ui.Messages();
    return nullptr;
  }
  // Taken from the second parse, since the endpoint may have failed before it filled in its own.
  header = parse.header;
  if (header.dataType == kDataTypeEffect || header.totalBlocks == 0) {
    std::fclose(file);
    error = "an effect dump holds settings, no sound to play";
    return nullptr;
  }
  // The first block: a voice's parameter block, or the first four voices of a bank or a full
  // dump, the first voice's parameters at the start.
  DumpBlock first{};
  if (!SeekStream(file, int64_t(parse.firstBlockOffset), SEEK_SET) ||
      std::fread(first.bytes.data(), 1, first.bytes.size(), file) == 0) {
    std::fclose(file);
    error = "The file could not be read.";
    return nullptr;
  }
  const VoiceParams params = ReadVoiceParams(first);

  PlayFacts facts;
  facts.name = FileNameOf(endpoint.Path());
  facts.kind = DumpKindName(header.dataType);
  WavePlan plan;
  plan.rateCode = params.rateCode;
  if (header.dataType == kDataTypeVoice) {
    plan.firstBlock = 1;
    // The first block holds the parameters, so a voice of 5 blocks has at most 4 blocks of
    // samples, whatever length its parameters claim.
    plan.frames =
        std::min<int64_t>(params.frames, (int64_t(header.totalBlocks) - 1) * kSamplesPerBlock);
    if (!params.name.empty())
      facts.name = params.name;
  } else {
    // Voices travel four to a block, then the banks, then the wave blocks.
    const int64_t waveBlocks = std::min<int64_t>(header.waveBlocks, header.totalBlocks);
    // The wave blocks come last: if 30 of 40 blocks are wave blocks, they start at block 10. The
    // cap on waveBlocks keeps this from going negative.
    plan.firstBlock = int64_t(header.totalBlocks) - waveBlocks;
    plan.frames = waveBlocks * kSamplesPerBlock;
    if (waveBlocks == 0) {
      std::fclose(file);
      error =
          std::string("the ") + facts.kind + " holds no wave blocks, so there is no sound to play";
      return nullptr;
    }
  }
  facts.rate = SampleRateOfCode(plan.rateCode);
  facts.frames = plan.frames;
  if (header.dataType != kDataTypeVoice)
    facts.note = "the " + facts.kind + "'s " + std::to_string(plan.frames / kSamplesPerBlock) +
                 " wave blocks play as one stream at the first voice's rate, " +
                 std::to_string(facts.rate) + " Hz";

  const int64_t base = int64_t(parse.firstBlockOffset);
  const int64_t dataStart = base + plan.firstBlock * int64_t(kDumpBlockSize);
  const std::optional<uint64_t> size = PlainFileSize(file);
  // Whole samples between the start of the data and the end of the file: 1001 bytes give 500. Zero
  // when the size is unknown or the file ends earlier.
  const int64_t inFile = size ? std::max<int64_t>(0, (int64_t(*size) - dataStart) / 2) : 0;
  // From here on the source closes the file, so no path below may do it.
  auto source = std::make_unique<DumpPlaySource>(file, dataStart, std::min(plan.frames, inFile),
                                                 std::move(facts));
  source->Seek(0);
  return source;
}
