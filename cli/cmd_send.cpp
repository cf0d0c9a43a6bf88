#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/transfer_command.h"
#include "transfer/dump_transfer.h"

void RegisterSendCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
  auto* sub = app.add_subcommand("send", "send a dump file or a WAV file to the sampler");
  auto file = std::make_shared<std::string>();
  sub->add_option("FILE", *file, "a dump file (.fzf, .fzv, .fzb, .fze) or a mono 8- or 16-bit WAV")
      ->required();
  AddDeviceOptions(*sub, options);
  AddYesOption(*sub, options);
  AddSimulatorOptions(*sub, options, SimulatorUse::kTransfer);
  AddLogOption(*sub, options);
  sub->callback([&options, &exitStatus, file] {
    exitStatus = RunTransferCommand(options, kDirectionSend, *file);
  });
}
