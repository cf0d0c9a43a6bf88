// The options a run of the program is made from, whichever front end it has: the command line's
// commands and both GUIs take them alike.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
  std::string in;          // --in DEV: input device by index or by a unique part of its name
  std::string out;         // --out DEV
  std::string log;         // --log FILE: a timestamped hex log of every message
  bool simulator = false;  // --simulator, or TAMBLO_SIMULATOR=1
  bool force = false;      // --force: replace an existing file without asking
  // --sim-dump KIND|FILE, as often as given: what the simulated sampler sends, in turn (a get
  // takes the first).
  std::vector<std::string> simDumps;
  bool simPaced = false;  // --sim-paced: the simulated cable runs at the MIDI wire rate
};
