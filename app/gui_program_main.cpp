// tamblo-gui: the GUI as a program of its own, so that the command line never loads the Qt GUI
// libraries. tamblo runs it when it is given no command, with the arguments it has already
// checked: [--simulator] [--sim-paced] [--in DEV] [--out DEV] [--log FILE] [--] [FILE].
#include <cstdio>
#include <cstring>
#include <string>

#include "app/run_gui.h"

int main(int argc, char** argv) {
  GuiOptions options;
  std::string documentFile;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (!optionsEnd && std::strcmp(word, "--simulator") == 0) {
      options.simulator = true;
    } else if (!optionsEnd && std::strcmp(word, "--sim-paced") == 0) {
      options.simPaced = true;
    } else if (!optionsEnd && i + 1 < argc &&
               (std::strcmp(word, "--in") == 0 || std::strcmp(word, "--out") == 0 ||
                std::strcmp(word, "--log") == 0)) {
      std::string& value = word[2] == 'i'   ? options.midiIn
                           : word[2] == 'o' ? options.midiOut
                                            : options.log;
      value = argv[++i];
    } else if (!optionsEnd && std::strcmp(word, "--") == 0) {
      optionsEnd = true;
    } else if ((optionsEnd || word[0] != '-') && documentFile.empty()) {
      documentFile = word;
    } else {
      std::fprintf(stderr,
                   "tamblo-gui: \"%s\": not an argument of the GUI; start it as tamblo [FILE] "
                   "(see tamblo --help)\n",
                   word);
      return kGuiExitUsage;
    }
  }
  // Qt is given the program's name alone: every other argument has been read here.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  return RunGui(qtArgc, qtArgv, options, documentFile);
}
