#include "cli/not_yet.h"

void RegisterConvertCommand(CLI::App& app, const GlobalOptions&, int& exitStatus) {
  RegisterNotYetCommand(app, "convert", "convert a file through the transfer engine", exitStatus);
}
