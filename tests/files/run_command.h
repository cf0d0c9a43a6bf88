// Runs a shell command for a test and keeps its exit status and both outputs.
#pragma once

#include <string>

struct CommandResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};
CommandResult RunCommand(const std::string& command);
// Quotes a path for the shell.
std::string Quoted(const std::string& path);
