/*
 * Ignores SIGXFSZ, so that a write past the limit returns EFBIG, and copies argv unchanged.
 */
#include <csignal>

#include "platform/console/process_setup.h"

void PrepareProcess() {
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}
