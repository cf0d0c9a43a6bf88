// Windows: the build has no GUI, so tamblo without a command says so, as a Linux build without
// the GUI does.
#include <cstdio>

#include "cli/gui_launch.h"

int StartGuiProgram(const GlobalOptions&, const std::string&) {
  std::fprintf(stderr, "tamblo: this build has no GUI; see tamblo --help\n");
  return kExitUsage;
}
