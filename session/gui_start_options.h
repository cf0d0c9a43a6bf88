// What a GUI is started with: the options of its run and a file to open as the document. Written
// once, to arguments and back: the command line starts the GUI's program with these words (on
// each system in its own way), and both GUIs read them.
//   [--simulator] [--sim-paced] [--sim-dump KIND|FILE]... [--in DEV] [--out DEV] [--log FILE]
//   [--force] [--] [FILE]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/run_options.h"

struct GuiStartOptions {
  RunOptions run;
  std::optional<std::string> documentFile;
};

// The words after the program's name. Ends with "--" (and the document, when there is one), so
// that a document whose name starts with "-" is read back as a document.
std::vector<std::string> GuiStartArguments(const GuiStartOptions& options);

// Reads the words after the program's name. False with the first word that is not an argument of
// the GUI in `wrong` (an option it does not take, an option without its value, a second file).
bool ReadGuiStartArguments(const std::vector<std::string>& words, GuiStartOptions& options,
                           std::string& wrong);
