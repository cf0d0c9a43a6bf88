// Built when the GUI is not: without a command there is nothing to run but the help.
#include <iostream>

#include "app/run_gui.h"
#include "app/waveform_file.h"

int RunGui(int, char**, const GlobalOptions&, const std::string&) {
  std::cerr << "tamblo: this build has no GUI; see tamblo --help\n";
  return kExitUsage;
}

bool SaveWaveformPicture(const std::vector<int16_t>&, const std::string&, std::string& error) {
  error = "this build has no GUI to draw the picture with";
  return false;
}
