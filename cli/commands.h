// The commands of the command line. Each Register function adds its subcommand to `app`; when the
// subcommand is chosen, its callback runs the command and stores the exit status in `exitStatus`.
// A command adds the options that apply to it (cli/command_options.h, and its own), so that its
// --help lists them.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/global_options.h"

void RegisterInfoCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterConvertCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterGetCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterSendCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterPlayCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterDevicesCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterLibraryCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void RegisterArchiveCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
