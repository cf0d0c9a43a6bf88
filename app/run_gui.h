// The GUI's entry point: the tamblo-gui program's main() calls it, which the command line runs
// when it is given no command.
#pragma once

#include "session/gui_start_options.h"

// Exit statuses, as the command line's.
constexpr int kGuiExitOk = 0;
constexpr int kGuiExitFailed = 1;
constexpr int kGuiExitUsage = 2;

// `options` are what the command line passed on (session/gui_start_options.h); their document is
// a file named there, which the GUI opens as its (empty) document.
int RunGui(int argc, char** argv, const GuiStartOptions& options);
