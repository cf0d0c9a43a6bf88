#include "cli/gui_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/system/program_folder.h"

namespace {

constexpr const char* kGuiProgramName = "tamblo-gui";

}  // namespace

int StartGuiProgram(const GlobalOptions& options, const std::string& documentFile) {
  const std::string program = FindPrivateFile(kGuiProgramName, X_OK);
  if (program.empty()) {
    std::fprintf(stderr, "tamblo: this build has no GUI; see tamblo --help\n");
    return kExitUsage;
  }
  // What the GUI reads of the command line, as checked here.
  std::vector<std::string> words = {program};
  if (options.simulator)
    words.push_back("--simulator");
  if (options.simPaced)
    words.push_back("--sim-paced");
  // The devices and the log of this run, as the commands take them.
  for (const auto& [option, value] :
       {std::pair{"--in", &options.in}, {"--out", &options.out}, {"--log", &options.log}}) {
    if (value->empty())
      continue;
    words.push_back(option);
    words.push_back(*value);
  }
  words.push_back("--");
  if (!documentFile.empty())
    words.push_back(documentFile);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  execv(program.c_str(), argv.data());
  std::fprintf(stderr, "tamblo: the GUI could not be started: \"%s\": %s\n", program.c_str(),
               std::strerror(errno));
  return kExitFailed;
}
