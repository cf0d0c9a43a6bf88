#include "cli/command_options.h"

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
    app.add_option("--sim-dump", options.simDump,
                   "with --simulator: what the sampler holds for a get: voice (the default), "
                   "bank, full, effect, or a dump file")
        ->type_name("KIND|FILE");
  app.add_flag("--sim-paced", options.simPaced,
               "with --simulator: run the simulated cable at the MIDI wire rate (3125 bytes a "
               "second)");
}

void AddLogOption(CLI::App& app, GlobalOptions& options) {
  app.add_option("--log", options.log, "write a timestamped hex log of every MIDI message")
      ->type_name("FILE");
}
