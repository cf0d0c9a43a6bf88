// The options the commands share, each added in one place: to the program (where they may come
// before the command) and to every command they apply to, so that a command's --help lists them.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/global_options.h"

// --in DEV, --out DEV
void AddDeviceOptions(CLI::App& app, GlobalOptions& options);
// --yes, -y
void AddYesOption(CLI::App& app, GlobalOptions& options);
// --force, -f
void AddForceOption(CLI::App& app, GlobalOptions& options);
// What of the simulated sampler a command can use.
enum class SimulatorUse {
  kList,      // --simulator
  kTransfer,  // --simulator, --sim-paced
  kGet,       // --simulator, --sim-dump KIND|FILE, --sim-paced
};
void AddSimulatorOptions(CLI::App& app, GlobalOptions& options, SimulatorUse use);
// --library FILE
void AddLibraryOption(CLI::App& app, GlobalOptions& options);
// The catalogue a command uses: --library, or the default one in the user's data folder.
std::string LibraryFileOf(const GlobalOptions& options);
// --log FILE
void AddLogOption(CLI::App& app, GlobalOptions& options);

// No option means more when it is given again: a second --resample would add to the first, a
// second --in would quietly win. Called once every command is added: each option then takes one
// value, and RefuseRepeatedOptions (before any command runs) makes a repeat a usage error, before
// the command or after it alike.
void TakeEachOptionOnce(CLI::App& app);
void RefuseRepeatedOptions(const CLI::App& app);
