// tamblo without a command on Windows: the GUI is tamblo-gui.exe, a program of the GUI subsystem
// beside this one. It is started and left to run, as Explorer would start it; the console is
// given back at once.
#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/gui_launch.h"
#include "platform/files/wide_path.h"
#include "platform/system/program_folder.h"
#include "session/gui_start_options.h"

namespace {

constexpr const char* kGuiProgramName = "tamblo-gui.exe";

// One word of a command line as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& word) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

int StartGuiProgram(const GlobalOptions& options, const std::string& documentFile) {
  const std::string program = FindPrivateFile(kGuiProgramName, 0);
  if (program.empty()) {
    std::fprintf(stderr, "tamblo: this build has no GUI; see tamblo --help\n");
    return kExitUsage;
  }
  // What the GUI reads of the command line, as checked here.
  GuiStartOptions start{options, std::nullopt};
  if (!documentFile.empty())
    start.documentFile = documentFile;
  std::wstring commandLine = Quoted(WidePath(program));
  for (const std::string& word : GuiStartArguments(start))
    commandLine += L" " + Quoted(WidePath(word));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(WidePath(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "tamblo: the GUI could not be started: \"%s\": error %lu\n",
                 program.c_str(), GetLastError());
    return kExitFailed;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return kExitOk;
}
