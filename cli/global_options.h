// The options every command of the command line shares.
#pragma once

#include <string>
#include <vector>

struct GlobalOptions {
  std::string in;          // --in DEV: input device by index or by a unique part of its name
  std::string out;         // --out DEV
  std::string log;         // --log FILE: a timestamped hex log of every message
  bool yes = false;        // --yes: do not wait for Enter at messages
  bool simulator = false;  // --simulator, or TAMBLO_SIMULATOR=1
  bool force = false;      // --force: replace an existing file without asking
  // --sim-dump KIND|FILE, as often as given: what the simulated sampler sends, in turn (a get
  // takes the first).
  std::vector<std::string> simDumps;
  bool simPaced = false;  // --sim-paced: the simulated cable runs at the MIDI wire rate
  std::string library;    // --library FILE: the catalogue instead of the default one
};

// Exit statuses.
constexpr int kExitOk = 0;      // done, or cancelled
constexpr int kExitFailed = 1;  // failed; the messages have been printed
constexpr int kExitUsage = 2;   // bad usage
