#include "cli/not_yet.h"

void RegisterDevicesCommand(CLI::App& app, const GlobalOptions&, int& exitStatus) {
  RegisterNotYetCommand(app, "devices", "list the MIDI devices", exitStatus);
}
