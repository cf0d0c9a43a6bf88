// The commands of the command line. Each Register function adds its subcommand to `app`, with the
// options that apply to it (cli/command_options.h, and its own) so that its --help lists them,
// and gives back the command. Once the arguments are parsed, main runs the one they chose, and
// the command's Run gives the exit status.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/global_options.h"

class CliCommand {
 public:
  CliCommand(const CLI::App* subcommand, std::function<int()> run)
      : m_subcommand(subcommand), m_run(std::move(run)) {}

  // Whether the arguments named this command.
  bool Chosen() const { return m_subcommand->parsed(); }
  // Runs the command; its exit status. Throws CLI's parse errors for arguments that only the
  // command can judge, which the program then reports as it reports the parser's own.
  [[nodiscard]] int Run() const { return m_run(); }

 private:
  const CLI::App* m_subcommand;
  std::function<int()> m_run;
};

// The command that the arguments chose, or null when they chose none.
inline const CliCommand* ChosenCommand(const std::vector<CliCommand>& commands) {
  for (const CliCommand& command : commands)
    if (command.Chosen())
      return &command;
  return nullptr;
}

CliCommand RegisterInfoCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterConvertCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterGetCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterSendCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterPlayCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterDevicesCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterLibraryCommand(CLI::App& app, GlobalOptions& options);
CliCommand RegisterArchiveCommand(CLI::App& app, GlobalOptions& options);
