#include "cli/commands.h"
#include "cli/transfer_command.h"
#include "transfer/dump_transfer.h"

void RegisterGetCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus) {
  auto* sub = app.add_subcommand("get", "receive a dump from the sampler into FILE");
  auto file = std::make_shared<std::string>();
  sub->add_option("FILE", *file,
                  "the file to write: .fzf, .fzv, .fzb or .fze (the kind of dump decides), or "
                  ".wav for a voice")
      ->required();
  sub->callback([&options, &exitStatus, file] {
    exitStatus = RunTransferCommand(options, kDirectionGet, *file);
  });
}
