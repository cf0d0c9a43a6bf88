#include "session/long_send_check.h"

#include "files/file_naming.h"
#include "files/file_summary.h"
#include "platform/ui/user_interface.h"
#include "session/wire_time.h"

namespace {

constexpr uint32_t kFramesPerBlock = 512;
// The header MakeWav16Header writes in front of a prepared image's samples.
constexpr size_t kWavHeaderBytes = 44;

// The blocks the Send will carry: the file's own header's count, or a prepared voice's.
uint32_t BlocksToSend(const std::string& path, SourcePreparer::Outcome outcome,
                      const std::vector<uint8_t>& wavImage) {
  if (outcome == SourcePreparer::Outcome::kPrepared) {
    const size_t frames =
        wavImage.size() > kWavHeaderBytes ? (wavImage.size() - kWavHeaderBytes) / 2 : 0;
    return static_cast<uint32_t>(1 + (frames + kFramesPerBlock - 1) / kFramesPerBlock);
  }
  FileSummary summary;
  std::string error;
  return ReadFileSummary(path, summary, error) ? summary.header.totalBlocks : 0;
}

}  // namespace

SourcePreparer::Outcome LongSendCheck::Prepare(const std::string& path,
                                               std::vector<uint8_t>& wavImage) {
  const Outcome outcome = m_inner.Prepare(path, wavImage);
  if (outcome != Outcome::kAsItIs && outcome != Outcome::kPrepared)
    return outcome;
  const uint32_t blocks = BlocksToSend(path, outcome, wavImage);
  if (blocks > 0)
    m_wireNote = SendTimeLine(blocks);
  const std::string question = LongSendQuestion(path.substr(FileNameStart(path)), blocks);
  if (question.empty() || m_ui.AskYesNo(question))
    return outcome;
  wavImage.clear();
  return Outcome::kCancelled;
}
