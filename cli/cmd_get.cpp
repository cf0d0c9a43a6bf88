#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/transfer_command.h"
#include "transfer/dump_transfer.h"

CliCommand RegisterGetCommand(CLI::App& app, GlobalOptions& options) {
  auto* sub = app.add_subcommand("get", "receive a dump from the sampler into FILE");
  auto file = std::make_shared<std::string>();
  sub->add_option("FILE", *file,
                  "the file to write: .fzf, .fzv, .fzb or .fze (the kind of dump decides), or "
                  ".wav for a voice")
      ->required();
  AddDeviceOptions(*sub, options);
  AddYesOption(*sub, options);
  AddForceOption(*sub, options);
  AddSimulatorOptions(*sub, options, SimulatorUse::kGet);
  AddLogOption(*sub, options);
  return CliCommand(sub,
                    [&options, file] { return RunTransferCommand(options, kDirectionGet, *file); });
}
