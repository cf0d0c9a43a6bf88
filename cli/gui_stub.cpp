// Built when the GUI is not: without a command there is nothing to run but the help.
#include <iostream>

#include "app/run_gui.h"

int RunGui(int, char**, const GlobalOptions&, const std::string&) {
  std::cerr << "tamblo: this build has no GUI; see tamblo --help\n";
  return kExitUsage;
}
