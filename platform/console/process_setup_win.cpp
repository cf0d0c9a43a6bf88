#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/console/process_setup.h"
#include "platform/files/wide_path.h"

void PrepareProcess() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide)
    return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i)
    arguments.push_back(Utf8Text(wide[i]));
  LocalFree(wide);
  return arguments;
}
