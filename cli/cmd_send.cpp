#include "cli/not_yet.h"

void RegisterSendCommand(CLI::App& app, const GlobalOptions&, int& exitStatus) {
  RegisterNotYetCommand(app, "send", "send a dump file or WAV file to the sampler", exitStatus);
}
