#include "cli/not_yet.h"

void RegisterInfoCommand(CLI::App& app, const GlobalOptions&, int& exitStatus) {
  RegisterNotYetCommand(app, "info", "describe a dump file or WAV file", exitStatus);
}
