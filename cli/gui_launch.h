// tamblo without a command: the GUI, a program of its own (tamblo-gui) beside this one or in the
// program's private folder, run in this process's place so that its exit status is tamblo's.
#pragma once

#include <string>

#include "cli/global_options.h"

// Returns only when the GUI could not be started, with the status to end with (the reason has
// been printed).
int StartGuiProgram(const GlobalOptions& options, const std::string& documentFile);
