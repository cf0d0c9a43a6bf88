// Keeps a library's own prints off the program's standard error for a while: libmpg123, which
// libsndfile uses for MPEG audio, writes "Note: ..." lines of its own there and has no setting
// that libsndfile passes on to stop it. The program prints nothing in between.
#pragma once

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved = -1;
};
