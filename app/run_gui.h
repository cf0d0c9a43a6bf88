// The GUI's entry point: the tamblo-gui program's main() calls it, which the command line runs
// when it is given no command.
#pragma once

#include "session/exit_status.h"
#include "session/gui_start_options.h"

// `options` are what the command line passed on (session/gui_start_options.h); their document is
// a file named there, which the GUI opens as its (empty) document.
int RunGui(int argc, char** argv, const GuiStartOptions& options);
