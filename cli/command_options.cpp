#include "cli/command_options.h"

#include <map>
#include <string>

#include "library/library_location.h"

void AddDeviceOptions(CLI::App& app, GlobalOptions& options) {
  app.add_option("--in", options.in,
                 "MIDI input device, by index or a unique part of its name, for this run only")
      ->type_name("DEV");
  app.add_option("--out", options.out,
                 "MIDI output device, by index or a unique part of its name, for this run only")
      ->type_name("DEV");
}

void AddYesOption(CLI::App& app, GlobalOptions& options) {
  app.add_flag("--yes,-y", options.yes, "do not wait for Enter at messages");
}

void AddForceOption(CLI::App& app, GlobalOptions& options) {
  app.add_flag("--force,-f", options.force, "replace an existing file without asking");
}

void AddSimulatorOptions(CLI::App& app, GlobalOptions& options, SimulatorUse use) {
  app.add_flag("--simulator", options.simulator,
               "use the built-in simulated sampler (also TAMBLO_SIMULATOR=1)");
  if (use == SimulatorUse::kList)
    return;
  if (use == SimulatorUse::kGet)
    app.add_option(
           "--sim-dump",
           [&options](const CLI::results_t& choices) {
             options.simDumps.insert(options.simDumps.end(), choices.begin(), choices.end());
             return true;
           },
           "with --simulator: what the sampler holds for a get: voice (the default), "
           "bank, full, effect, or a dump file; given again, the sampler sends each in "
           "turn (tamblo archive)")
        ->type_name("KIND|FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--sim-paced", options.simPaced,
               "with --simulator: run the simulated cable at the MIDI wire rate (3125 bytes a "
               "second)");
}

void AddLibraryOption(CLI::App& app, GlobalOptions& options) {
  app.add_option("--library", options.library,
                 "the library's catalogue file instead of the default one in the user's data "
                 "folder")
      ->type_name("FILE");
}

std::string LibraryFileOf(const GlobalOptions& options) {
  return options.library.empty() ? DefaultLibraryPath() : options.library;
}

void AddLogOption(CLI::App& app, GlobalOptions& options) {
  app.add_option("--log", options.log, "write a timestamped hex log of every MIDI message")
      ->type_name("FILE");
}

namespace {

// The options that mean more when given again: each one adds to a list (convert's IN takes every
// file of a convert --into).
bool IsListOption(const CLI::Option& option) {
  return option.get_name() == "--sim-dump" || option.get_name() == "IN";
}

}  // namespace

void TakeEachOptionOnce(CLI::App& app) {
  for (CLI::Option* option : app.get_options())
    if (!IsListOption(*option))
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
    TakeEachOptionOnce(*command);
}

void RefuseRepeatedOptions(const CLI::App& app) {
  // The same option before the command and after it counts as given twice.
  std::map<std::string, size_t> given;
  const auto count = [&given](const CLI::App& level) {
    for (const CLI::Option* option : level.get_options())
      if (!IsListOption(*option))
        given[option->get_name()] += option->count();
  };
  count(app);
  for (const CLI::App* command : app.get_subcommands())
    count(*command);
  for (const auto& [name, times] : given)
    if (times > 1)
      throw CLI::ArgumentMismatch(name + " was given " + std::to_string(times) +
                                  " times: give it once");
}
