// tamblo-gui: the GUI as a program of its own, so that the command line never loads the Qt GUI
// libraries. tamblo runs it when it is given no command, with the arguments it has already
// checked (session/gui_start_options.h).
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_gui.h"

int main(int argc, char** argv) {
  GuiStartOptions options;
  std::string wrong;
  if (!ReadGuiStartArguments(std::vector<std::string>(argv + 1, argv + argc), options, wrong)) {
    std::fprintf(stderr,
                 "tamblo-gui: \"%s\": not an argument of the GUI; start it as tamblo [FILE] "
                 "(see tamblo --help)\n",
                 wrong.c_str());
    return kExitUsage;
  }
  // Qt is given the program's name alone: every other argument has been read here.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  return RunGui(qtArgc, qtArgv, options);
}
