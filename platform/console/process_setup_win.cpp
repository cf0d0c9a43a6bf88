#include <windows.h>

#include "platform/console/process_setup.h"
#include "platform/files/wide_path.h"

// The C runtime's own reading of the wide command line, by the rules the shell's
// CommandLineToArgvW follows for every ordinary command line. Taken from the runtime, which is
// there anyway, rather than from the shell, whose DLL (and, under wine, the window system's
// with it) would otherwise load at the start of every command.
struct CrtStartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards,
                              CrtStartupInfo* startup);

void PrepareProcess() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  CrtStartupInfo startup{0};
  // Words with * or ? are passed on as they stand: the program says what names no file.
  if (__wgetmainargs(&count, &wide, &environment, 0, &startup) < 0 || !wide)
    return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i)
    arguments.push_back(Utf8Text(wide[i]));
  return arguments;
}
