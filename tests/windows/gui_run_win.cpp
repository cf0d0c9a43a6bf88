// The options of a run in the Windows GUI, as a user gives them to tamblo.exe and tamblo.exe
// passes them on to tamblo-gui.exe; run by scripts/windows/gui-run.sh under wine on a virtual
// screen: --simulator --sim-dump full --in --out --log, then a Get by the keyboard that receives
// the full dump and a log that holds its messages; a device given that names none, and a log
// that is there already, each end the start in a box with the command line's words.
//
// Usage: gui_run_win.exe TAMBLO-GUI.EXE FOLDER. What it finds goes to FOLDER\run.txt, ending with
// "passed" or "failed".
#include <cstdio>
#include <string>

#include "gui_driver.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  std::fflush(stdout);
  if (!ok)
    ++g_failures;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Contents(const std::wstring& path) {
  std::string text;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

// Starts tamblo-gui.exe with `arguments`, waits for the box that ends its start and for its end:
// the box's text (empty when none came) and the exit status.
std::wstring StartRefused(const std::wstring& program, const std::wstring& arguments,
                          const std::wstring& folder, DWORD& status) {
  status = static_cast<DWORD>(-1);
  PROCESS_INFORMATION process{};
  if (!StartProgram(program, arguments, folder, process))
    return L"";
  std::wstring text;
  HWND box = nullptr;
  WaitFor([&] {
    for (HWND dialog : DialogsOf(process.dwProcessId))
      box = dialog;
    return box != nullptr;
  });
  if (box) {
    text = MessageTextOf(box);
    Focus(box);
    Press(VK_RETURN);
  }
  if (WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &status);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_run_win TAMBLO-GUI.EXE FOLDER\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::wstring folder = argv[2];
  if (!_wfreopen((folder + L"\\run.txt").c_str(), L"w", stdout))
    return 1;
  const std::wstring log = folder + L"\\midi.log";
  const std::wstring got = folder + L"\\got";
  DeleteFileW(log.c_str());
  DeleteFileW((got + L".fzf").c_str());

  // Through tamblo.exe, as a user starts the GUI: it passes the options on and returns.
  const std::wstring cli = CommandLineProgramBeside(program);
  Check(RunToEnd(cli, L"--simulator --sim-dump full --in 0 --out \"FZ-1\" --log \"" + log + L"\"",
                 folder) == 0,
        "tamblo.exe starts the GUI with --simulator --sim-dump full --in --out --log");
  HWND frame = nullptr;
  Check(WaitFor([&] { return (frame = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; }),
        "the GUI's main window is there");
  if (frame) {
    DWORD gui = 0;
    GetWindowThreadProcessId(frame, &gui);
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, gui);
    Check(Exists(log), "the log is made at start-up");
    // Transfer > Get Sample from FZ, the prompt answered, the file named, by the keyboard: the
    // simulated sampler sends the full dump it was given, which takes its extension.
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('G');
    bool named = false;
    const bool ended = WaitFor([&] {
      for (HWND dialog : DialogsOf(gui)) {
        const std::wstring caption = TextOf(dialog);
        if (caption == L"Dump Progress")
          continue;
        Focus(dialog);
        if (caption == L"tamblo") {
          Press(VK_RETURN);
        } else if (!named) {
          Type(got);
          Press(VK_RETURN);
          named = true;
        }
        Sleep(300);
        return false;
      }
      return named && IsWindowEnabled(frame) && Exists(got + L".fzf");
    });
    Check(named && ended, "a Get receives the full dump given by --sim-dump (got.fzf)");
    PostMessageW(frame, WM_CLOSE, 0, 0);
    Check(process && WaitForSingleObject(process, kPatienceMs) == WAIT_OBJECT_0,
          "the GUI ends when its window is closed");
    if (process)
      CloseHandle(process);
    const std::string text = Contents(log);
    Check(text.find("out  open device 0: ok") != std::string::npos &&
              text.find("in   136 bytes  F0 44 02 00 70 74") != std::string::npos,
          "the log holds the Get's devices and its data messages");
  }

  DWORD status = 0;
  std::wstring said = StartRefused(program, L"--simulator --in keys", folder, status);
  std::printf("    box: %ls\n", said.c_str());
  Check(said.rfind(L"No MIDI input device is called \"keys\"", 0) == 0 && status == 2,
        "--in that names no device ends the start in a box, with status 2");

  const std::string before = Contents(log);
  said = StartRefused(program, L"--simulator --log \"" + log + L"\"", folder, status);
  std::printf("    box: %ls\n", said.c_str());
  Check(said == L"\"" + log + L"\" already exists. Replace it? No: give --force to allow it." &&
            status == 1,
        "a log that is there ends the start in a box, with status 1");
  Check(!before.empty() && Contents(log) == before, "and the log is left as it was");

  std::printf("%s\n", g_failures == 0 ? "passed" : "failed");
  std::fclose(stdout);
  return g_failures == 0 ? 0 : 1;
}
