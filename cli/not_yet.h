// A placeholder for a command that is not built yet.
#pragma once

#include <iostream>

#include "cli/commands.h"

inline void RegisterNotYetCommand(CLI::App& app, const char* name, const char* help,
                                  int& exitStatus) {
  auto* sub = app.add_subcommand(name, help);
  sub->allow_extras();
  sub->callback([&exitStatus, name] {
    std::cerr << "tamblo: '" << name << "' is not available yet\n";
    exitStatus = kExitFailed;
  });
}
