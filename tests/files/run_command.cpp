#include "tests/files/run_command.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/temp_dir.h"

std::string Quoted(const std::string& path) {
  std::string q = "'";
  for (char c : path)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

CommandResult RunCommand(const std::string& command) {
  TempDir dir;
  const std::string out = dir.File("out"), err = dir.File("err");
  CommandResult r;
  const int status =
      std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null").c_str());
  r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto text = [](const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
  };
  r.out = text(out);
  r.err = text(err);
  return r;
}
