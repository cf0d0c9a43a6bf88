// --log FILE for a run: made before any device opens and written as the run goes, through the
// checks every file the program writes goes through: a folder or a special file is refused, and
// a file that is there (or a link, never followed) is replaced only when the question about it is
// answered yes.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "session/midi_log.h"

class RunLog {
 public:
  // Asks whether a file at the name may be replaced; true for yes.
  using ReplaceQuestion = std::function<bool(const std::string& question)>;

  // Null with the line to show in `error` (empty when the question's answer has said it already:
  // a no).
  static std::unique_ptr<RunLog> Open(const std::string& path, const ReplaceQuestion& mayReplace,
                                      std::string& error);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  MidiLogFile& File() { return *m_log; }
  const std::string& Path() const { return m_path; }
  // Closes the file: empty when every line went out, else the line that says it was cut short (a
  // full disk). Closed once; empty afterwards.
  std::string Close();

 private:
  RunLog(std::string path, FILE* stream);

  std::string m_path;
  FILE* m_stream = nullptr;
  std::unique_ptr<MidiLogFile> m_log;
};
