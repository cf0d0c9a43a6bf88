#include "cli/not_yet.h"

void RegisterGetCommand(CLI::App& app, const GlobalOptions&, int& exitStatus) {
  RegisterNotYetCommand(app, "get", "receive a dump from the sampler into FILE", exitStatus);
}
