// An audio file opened with libsndfile, closed by the destructor. When libsndfile cannot open
// it, the reason is said in words about the file (what it is, what in its header is wrong), not
// in libsndfile's own texts; and what libmpg123 prints while an MPEG stream is opened and read
// never reaches the program's standard error.
#pragma once

#include <sndfile.h>

#include <memory>
#include <optional>
#include <string>

#include "audio/quiet_stderr.h"

class SoundFile {
 public:
  explicit SoundFile(const std::string& path);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // Null when it could not be opened; then Problem() says why.
  SNDFILE* File() const { return m_file; }
  const SF_INFO& Info() const { return m_info; }
  const std::string& Problem() const { return m_problem; }
  // Why reading stopped early, in words.
  std::string ReadProblem() const;

 private:
  SNDFILE* m_file = nullptr;
  SF_INFO m_info{};
  std::string m_problem;
  std::optional<QuietStderr> m_quiet;
};
