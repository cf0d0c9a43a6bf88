// The Win32 GUI's working set over ten Sends of a 16.9 MB voice to its built-in simulated
// sampler, each by the keyboard as a user sends it (Transfer > Send, the file's name typed into
// the open dialog, Enter at the questions and the sampler's prompt): prints the working set after
// the first Send and after the tenth, and the goal (the tenth within 10 MB of the first).
// Run under wine on a virtual screen:
//   gui_send_memory_win.exe TAMBLO-GUI.EXE FOLDER [SENDS]
// What it finds goes to FOLDER\gui-send-memory.log as well (a program on wine's virtual desktop
// has no console).
#include <windows.h>
// After windows.h.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/simulated_sampler.h"
#include "tests/windows/gui_driver.h"

namespace {

constexpr uint16_t kWaveBlocks = 16503;  // 16,504 blocks of 1024 bytes
constexpr double kGoalMb = 10.0;

double WorkingSetMb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
    return -1;
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text)
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// One Send of `path` by the keyboard; true once the status bar says it was sent.
bool SendByKeyboard(HWND frame, const PROCESS_INFORMATION& process, const std::wstring& path) {
  Focus(frame);
  Chord(VK_MENU, 'T');
  Press('S');
  bool chosen = false;
  bool prompted = false;
  bool progressed = false;
  return WaitFor(
      [&] {
        for (HWND dialog : DialogsOf(process.dwProcessId)) {
          const std::wstring caption = TextOf(dialog);
          if (caption == L"Dump Progress") {
            progressed = true;
            return false;
          }
          Focus(dialog);
          if (caption == L"tamblo") {
            prompted = prompted || chosen;
          } else if (!chosen) {
            Type(path);
            chosen = true;
          }
          // Enter: the open dialog's Open, Yes to the question before a long Send, OK at the
          // sampler's prompt.
          Press(VK_RETURN);
          Sleep(200);
          return false;
        }
        return prompted && progressed && IsWindowEnabled(frame) &&
               StatusTextOf(frame, process.hProcess).rfind(L"Sent ", 0) == 0;
      },
      600000);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gui_send_memory_win TAMBLO-GUI.EXE FOLDER [SENDS]\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::wstring folder = argv[2];
  const int sends = argc > 3 ? std::max(2, _wtoi(argv[3])) : 10;
  std::FILE* log = _wfopen((folder + L"\\gui-send-memory.log").c_str(), L"w");
  const auto say = [log](const char* format, auto... values) {
    std::printf(format, values...);
    if (log) {
      std::fprintf(log, format, values...);
      std::fflush(log);
    }
  };
  const std::wstring voice = folder + L"\\voice.fzv";
  if (!SaveDumpFile(Narrow(voice), MakeVoiceDump(kWaveBlocks))) {
    say("failed: cannot write the voice\n");
    return 1;
  }

  PROCESS_INFORMATION process{};
  if (!StartProgram(program, L"--simulator", folder, process)) {
    say("failed: tamblo-gui.exe does not start\n");
    return 1;
  }
  HWND frame = nullptr;
  WaitFor([&] { return (frame = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
  int status = frame ? 0 : 1;
  double first = 0, last = 0;
  say("working set at start: %.1f MB\n", WorkingSetMb(process.hProcess));
  for (int n = 1; frame && n <= sends; ++n) {
    if (!SendByKeyboard(frame, process, voice)) {
      say("failed: Send %d did not end (status bar: %s)\n", n,
          Narrow(StatusTextOf(frame, process.hProcess)).c_str());
      status = 1;
      break;
    }
    const double mb = WorkingSetMb(process.hProcess);
    say("  after Send %2d: %7.1f MB working set\n", n, mb);
    if (n == 1)
      first = mb;
    last = mb;
  }
  if (status == 0) {
    const double grown = last - first;
    say("Win32 GUI under wine, %d Sends of a 16.9 MB voice to the built-in simulated sampler: "
        "after the first %.1f MB, after the last %.1f MB: %+.1f MB (goal: within %.0f MB) %s\n",
        sends, first, last, grown, kGoalMb,
        grown <= kGoalMb && grown >= -kGoalMb ? "met" : "NOT MET");
  }
  if (frame)
    PostMessageW(frame, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, kPatienceMs) != WAIT_OBJECT_0)
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DeleteFileW(voice.c_str());
  if (log)
    std::fclose(log);
  return status;
}
