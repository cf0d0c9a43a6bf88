// The GUI's entry point, which the command line calls when no command is given (a build without
// the GUI links cli/gui_stub.cpp instead).
#pragma once

#include <string>

#include "cli/global_options.h"

// `documentFile` is a file named on the command line, which the GUI opens as its (empty) document.
int RunGui(int argc, char** argv, const GlobalOptions& options, const std::string& documentFile);
