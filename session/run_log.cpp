/*
 * Opens a log once its path has been judged, and reports on closing the first error met. Open()
 * gives a RunLog only with a stream in hand, and the destructor closes one still open, dropping
 * the message.
 */
#include "session/run_log.h"

#include <cerrno>
#include <cstring>

#include "files/path_checks.h"
#include "platform/files/system_file.h"
#include "session/output_path.h"

std::unique_ptr<RunLog> RunLog::Open(const std::string& path, const ReplaceQuestion& mayReplace,
                                     std::string& error) {
  error.clear();
  int problem = 0;
  if (NamesAFolder(path)) {
    // A folder gets its error without the question being asked.
    problem = EISDIR;
  } else {
    switch (JudgeOutputPath(path, mayReplace, error)) {
      case OutputPlace::kRefused:
      case OutputPlace::kDeclined:
        return nullptr;
      case OutputPlace::kReplaced:
        // A link goes itself, and what it points to stays.
        problem = RemoveFile(path);
        break;
      case OutputPlace::kFree:
        break;
    }
  }
  FILE* stream = nullptr;
  if (problem == 0)
    stream = CreateLogFile(path, problem);
  if (!stream) {
    error = "cannot write the log " + path + ": " + std::strerror(problem);
    return nullptr;
  }
  return std::unique_ptr<RunLog>(new RunLog(path, stream));
}

RunLog::RunLog(std::string path, FILE* stream)
    : m_path(std::move(path)), m_stream(stream), m_log(std::make_unique<MidiLogFile>(stream)) {}

RunLog::~RunLog() {
  Close();
}

std::string RunLog::Close() {
  if (!m_stream)
    return "";
  int error = m_log->Error();
  // Cleared so that a failing fclose which sets no errno reports EIO, not a stale code. An error
  // the log already holds takes precedence.
  errno = 0;
  if (std::fclose(m_stream) != 0 && error == 0)
    error = errno != 0 ? errno : EIO;
  m_stream = nullptr;
  return error == 0 ? "" : LogCutShortText(m_path, error);
}
