#include "files/file_summary.h"

#include <algorithm>

#include "files/file_endpoint.h"
#include "files/file_reader_ui.h"
#include "files/voice_params.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "transfer/le_bytes.h"

namespace {

constexpr size_t kSamplesPerBlock = kDumpBlockSize / 2;

}  // namespace

const char* DumpKindName(uint8_t dataType) {
  switch (dataType) {
    case kDataTypeFull:
      return "full dump";
    case kDataTypeVoice:
      return "voice";
    case kDataTypeBank:
      return "bank";
    default:
      return "effect";
  }
}

std::string DumpFileKindText(uint8_t dataType) {
  // A full dump's file is a "full dump file", not a "full dump dump file".
  if (dataType == kDataTypeFull)
    return "full dump file";
  return std::string(DumpKindName(dataType)) + " dump file";
}

std::string DumpKindWithArticle(uint8_t dataType) {
  const std::string name = DumpKindName(dataType);
  return (name.front() == 'e' ? "an " : "a ") + name;
}

bool ReadFileSummary(const std::string& path, FileSummary& summary, std::string& error,
                     SourcePreparer* preparer) {
  summary = FileSummary{};
  FileReaderUi ui(path);
  // Reading a file waits for nothing: the clock and the cancel request are never asked.
  SteadyClock clock;
  CancelRequest cancel;
  TransferContext context(ui, clock, cancel);
  context.preparer = preparer;

  CFileEndpoint file(EndpointRole::kSource, context);
  DumpHeader header{};
  if (file.Open() != DUMP_OK || file.ReadHeader(&header) != DUMP_OK) {
    error = ui.Messages().empty() ? "The file could not be read." : ui.Messages();
    return false;
  }
  summary.path = file.Path();
  summary.wav = file.IsWav();
  summary.oldStyle = file.IsOldStyle();
  summary.header = header;
  if (header.dataType != kDataTypeVoice || header.totalBlocks == 0)
    return true;

  // A voice dump begins with its parameter block (made up for a WAV file), then its wave blocks
  // of 16-bit little-endian samples.
  DumpBlock block{};
  // A block the file cannot give leaves the summary without the voice's details.
  if (file.ReadBlock(&block) != DUMP_OK)
    return true;
  const VoiceParams params = ReadVoiceParams(block);
  summary.voice = true;
  summary.frames = params.frames;
  summary.sampleRate = params.sampleRate;
  summary.voiceName = params.name;

  const size_t held = static_cast<size_t>(header.totalBlocks - 1) * kSamplesPerBlock;
  const size_t wanted = std::min<size_t>(summary.frames, held);
  summary.peaks = WaveformPeaks(wanted);
  int16_t samples[kSamplesPerBlock];
  for (size_t read = 0; read < wanted;) {
    // A file shorter than its header says reads as silence, not as the block before.
    block = DumpBlock{};
    if (file.ReadBlock(&block) != DUMP_OK)
      break;
    const size_t n = std::min(kSamplesPerBlock, wanted - read);
    for (size_t k = 0; k < n; ++k)
      samples[k] = static_cast<int16_t>(LoadU16(block.bytes.data() + 2 * k));
    summary.peaks.Add(samples, n);
    read += n;
  }
  return true;
}
