// The commands of the command line. Each Register function adds its subcommand to `app`; when the
// subcommand is chosen, its callback runs the command and stores the exit status in `exitStatus`.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/global_options.h"

void RegisterInfoCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus);
void RegisterConvertCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus);
void RegisterGetCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus);
void RegisterSendCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus);
void RegisterDevicesCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus);
