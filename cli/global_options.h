// The options every command of the command line shares.
#pragma once

#include <string>
#include <vector>

#include "session/exit_status.h"
#include "session/run_options.h"

// What a run is made from (session/run_options.h), and what only the command line takes.
struct GlobalOptions : RunOptions {
  bool yes = false;     // --yes: do not wait for Enter at messages
  std::string library;  // --library FILE: the catalogue instead of the default one
};
