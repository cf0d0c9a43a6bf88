// Commands not built yet say so.
#include <iostream>

#include "cli/commands.h"

namespace {
void NotYet(CLI::App& app, const char* name, const char* help, int& exitStatus) {
  auto* sub = app.add_subcommand(name, help);
  sub->allow_extras();
  sub->callback([&exitStatus, name] {
    std::cerr << "tamblo: '" << name << "' is not available yet\n";
    exitStatus = kExitFailed;
  });
}
}  // namespace

void RegisterInfoCommand(CLI::App& app, const GlobalOptions&, int& s) {
  NotYet(app, "info", "describe a dump file or WAV file", s);
}
void RegisterConvertCommand(CLI::App& app, const GlobalOptions&, int& s) {
  NotYet(app, "convert", "convert a file through the transfer engine", s);
}
void RegisterGetCommand(CLI::App& app, const GlobalOptions&, int& s) {
  NotYet(app, "get", "receive a dump from the sampler into FILE", s);
}
void RegisterSendCommand(CLI::App& app, const GlobalOptions&, int& s) {
  NotYet(app, "send", "send a dump file or WAV file to the sampler", s);
}
void RegisterDevicesCommand(CLI::App& app, const GlobalOptions&, int& s) {
  NotYet(app, "devices", "list the MIDI devices", s);
}
