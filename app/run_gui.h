// The GUI's entry point: the tamblo-gui program's main() calls it, which the command line runs
// when it is given no command.
#pragma once

#include <string>

// What the command line passes on to the GUI.
struct GuiOptions {
  bool simulator = false;  // --simulator, or TAMBLO_SIMULATOR=1
  bool simPaced = false;   // --sim-paced: the simulated cable runs at the MIDI wire rate
  std::string midiIn;      // --in DEV: the input device for this run, by index or part of its name
  std::string midiOut;     // --out DEV
  std::string log;         // --log FILE: a timestamped hex log of every message of the run
};

// Exit statuses, as the command line's.
constexpr int kGuiExitOk = 0;
constexpr int kGuiExitFailed = 1;
constexpr int kGuiExitUsage = 2;

// `documentFile` is a file named on the command line, which the GUI opens as its (empty) document.
int RunGui(int argc, char** argv, const GuiOptions& options, const std::string& documentFile);
