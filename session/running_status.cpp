/*
 * Notes the path chosen for a Send, then reports it when a prompt passes through, so ChooseFile()
 * has to come before Show().
 */
#include "session/running_status.h"

#include "files/file_naming.h"

std::string RunningStatusText(TransferDirection direction, const std::string& path) {
  if (direction != kDirectionSend)
    return kReceivingStatusText;
  return "Sending " + path.substr(FileNameStart(path)) + " to the FZ-1";
}

void RunningStatusLine::Show(const UserMessage& message) {
  const bool prompt =
      message.kind == MessageKind::kGetPrompt || message.kind == MessageKind::kSendPrompt;
  if (prompt && m_status)
    m_status(RunningStatusText(m_direction, m_sentPath));
  Shown().Show(message);
}

bool RunningStatusLine::ChooseFile(FileDialogKind kind, std::string& path) {
  if (!Shown().ChooseFile(kind, path))
    return false;
  // Only an open form names the file being sent; a cancelled dialog leaves the earlier path.
  if (kind == FileDialogKind::kOpen)
    m_sentPath = path;
  return true;
}
