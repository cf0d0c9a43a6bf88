#include "cli/gui_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/system/program_folder.h"
#include "session/gui_start_options.h"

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
  GuiStartOptions start{options, std::nullopt};
  if (!documentFile.empty())
    start.documentFile = documentFile;
  std::vector<std::string> words = GuiStartArguments(start);
  words.insert(words.begin(), program);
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
