// tamblo's entry point: with a command it runs the command line, with none it starts the GUI.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/run_gui.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"tamblo: moves samples between an FZ-1 sampler and this computer over MIDI."};
  app.name("tamblo");
  app.set_version_flag("--version", std::string("tamblo ") + TAMBLO_VERSION);
  app.fallthrough();
  app.require_subcommand(0, 1);

  GlobalOptions options;
  const char* simulatorEnv = std::getenv("TAMBLO_SIMULATOR");
  options.simulator = simulatorEnv && std::strcmp(simulatorEnv, "1") == 0;
  app.add_option("--in", options.in, "MIDI input device, by index or a unique part of its name")
      ->type_name("DEV");
  app.add_option("--out", options.out, "MIDI output device, by index or a unique part of its name")
      ->type_name("DEV");
  app.add_flag("--yes,-y", options.yes, "do not wait for Enter at messages");
  app.add_flag("--simulator", options.simulator,
               "use the built-in simulated sampler (also TAMBLO_SIMULATOR=1)");
  app.add_flag("--force", options.force, "replace an existing file without asking");
  app.add_option("--log", options.log, "write a timestamped hex log of every MIDI message")
      ->type_name("FILE");
  app.add_option("--sim-dump", options.simDump,
                 "with --simulator: what the sampler holds for a get: voice (the default), bank, "
                 "full, effect, or a dump file")
      ->type_name("KIND|FILE");
  app.add_flag("--sim-paced", options.simPaced,
               "with --simulator: run the simulated cable at the MIDI wire rate");
  std::string documentFile;
  app.add_option("document", documentFile, "(GUI) a file to open as the document");

  int exitStatus = kExitOk;
  RegisterGetCommand(app, options, exitStatus);
  RegisterSendCommand(app, options, exitStatus);
  RegisterDevicesCommand(app, options, exitStatus);
  RegisterInfoCommand(app, options, exitStatus);
  RegisterConvertCommand(app, options, exitStatus);

  // A command takes no document: what is left over after a command's own arguments would
  // otherwise land there and be silently dropped. Checked before any command runs.
  app.parse_complete_callback([&app, &documentFile] {
    if (!app.get_subcommands().empty() && !documentFile.empty())
      throw CLI::ExtrasError(std::vector<std::string>{documentFile});
  });

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "tamblo: " << e.what() << "\n"
              << "usage: tamblo [get FILE | send FILE | devices | info FILE | convert IN OUT] "
                 "[options]\n       tamblo --help for more\n";
    return kExitUsage;
  }
  if (app.get_subcommands().empty())
    return RunGui(argc, argv, options, documentFile);
  return exitStatus;
}
