// Where the program's own helpers are: the GUI program and the module with the system's MIDI
// backends and the profile. Beside the running program in the build tree; in the program's
// private folder below the prefix once installed (found from the program, so the tree can move).
#pragma once

#include <string>

// The folder the running program is in, from /proc/self/exe (links resolved); empty when unknown.
std::string RunningProgramFolder();

// The first of FOLDER/name and FOLDER/TAMBLO_PRIVATE_DIR_FROM_BIN/name that access() allows
// `mode` on, FOLDER being the running program's; empty when neither.
std::string FindPrivateFile(const std::string& name, int mode);
