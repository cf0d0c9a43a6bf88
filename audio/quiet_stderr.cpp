/*
 * Points the standard error descriptor at the null device until the destructor restores it; if a
 * step of the switch fails, m_saved stays -1 and the destructor does nothing.
 */
#include "audio/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {
#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif
}  // namespace

QuietStderr::QuietStderr() {
  // Text buffered before the switch must still reach the real standard error.
  std::fflush(stderr);
  const int null = open(kNullDevice, O_WRONLY);
  if (null < 0)
    return;
  m_saved = dup(STDERR_FILENO);
  if (m_saved >= 0 && dup2(null, STDERR_FILENO) < 0) {
    close(m_saved);
    m_saved = -1;
  }
  close(null);
}

QuietStderr::~QuietStderr() {
  if (m_saved < 0)
    return;
  std::fflush(stderr);
  dup2(m_saved, STDERR_FILENO);
  close(m_saved);
}
