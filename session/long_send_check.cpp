#include "session/long_send_check.h"

#include "files/file_naming.h"
#include "files/file_summary.h"
#include "platform/ui/user_interface.h"
#include "session/wire_time.h"

SourcePreparer::Outcome LongSendCheck::Prepare(const std::string& path,
                                               std::shared_ptr<PreparedWav>& wav) {
  m_madeVoice.reset();
  const Outcome outcome = m_inner.Prepare(path, wav);
  if (outcome != Outcome::kAsItIs && outcome != Outcome::kPrepared)
    return outcome;
  // The blocks the Send will carry, as it will read them: the file's, or the prepared voice's.
  uint32_t blocks = 0;
  uint32_t waveBlocks = 0;
  FileSummary summary;
  std::string error;
  if (outcome == Outcome::kPrepared) {
    // Read as the Send will read it; the same file then goes to the Send.
    ReadyWav made(path, wav);
    if (ReadFileSummary(path, summary, error, &made)) {
      blocks = summary.header.totalBlocks;
      waveBlocks = summary.header.waveBlocks;
      m_madeVoice = std::move(summary);
    }
  } else if (ReadFileSummary(path, summary, error)) {
    blocks = summary.header.totalBlocks;
    waveBlocks = summary.header.waveBlocks;
  }
  if (blocks > 0)
    m_wireNote = SendTimeLine(blocks);
  const std::string question =
      LongSendQuestion(path.substr(FileNameStart(path)), blocks, waveBlocks);
  if (question.empty() || m_ui.AskYesNo(question))
    return outcome;
  wav.reset();
  m_madeVoice.reset();
  return Outcome::kCancelled;
}
