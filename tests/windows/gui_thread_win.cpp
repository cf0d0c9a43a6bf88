// tamblo-gui.exe's transfer off its GUI thread, under wine on a virtual screen: a Get from the
// simulated sampler at the wire rate (--sim-paced) goes on at the wire's pace while the quit
// question is open; the status bar says it is receiving; the progress window's close (WM_CLOSE,
// as Alt+F4 or the window list sends it) cancels it, and the status bar then says so.
//
// Usage: gui_thread_win.exe TAMBLO-GUI.EXE FOLDER. What it finds goes to FOLDER\thread.log,
// ending with "passed" or "failed".
#include <cstdio>
#include <string>

#include "gui_driver.h"

namespace {

int g_failures = 0;
constexpr int kProgressBarId = 1002;  // IDC_PROGRESS
constexpr wchar_t kQuitQuestion[] = L"A transfer is running. Stop it and quit?";

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  std::fflush(stdout);
  if (!ok)
    ++g_failures;
}

HWND ProgressWindowOf(DWORD process) {
  for (HWND dialog : DialogsOf(process))
    if (TextOf(dialog) == L"Dump Progress")
      return dialog;
  return nullptr;
}

int BarOf(HWND progress) {
  return static_cast<int>(SendDlgItemMessageW(progress, kProgressBarId, PBM_GETPOS, 0, 0));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_thread_win TAMBLO-GUI.EXE FOLDER\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::wstring folder = argv[2];
  const std::wstring output = folder + L"\\paced.fzv";
  if (!_wfreopen((folder + L"\\thread.log").c_str(), L"w", stdout))
    return 1;

  PROCESS_INFORMATION process{};
  if (!StartProgram(program, L"--simulator --sim-paced", folder, process)) {
    std::fprintf(stderr, "gui_thread_win: tamblo-gui.exe could not be started: %lu\n",
                 GetLastError());
    return 1;
  }
  HWND frame = nullptr;
  Check(WaitFor([&] { return (frame = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; }),
        "the main window is there");
  if (frame) {
    // Transfer > Get Sample from FZ: the file named, the prompt taken, until the blocks travel.
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('G');
    bool named = false;
    HWND progress = nullptr;
    Check(WaitFor([&] {
            if ((progress = ProgressWindowOf(process.dwProcessId)) && BarOf(progress) >= 1)
              return true;
            for (HWND dialog : DialogsOf(process.dwProcessId)) {
              const std::wstring caption = TextOf(dialog);
              if (caption == L"Dump Progress")
                continue;
              Focus(dialog);
              if (caption != L"tamblo" && !named) {
                Type(output);
                named = true;
              }
              Press(VK_RETURN);
              Sleep(300);
              return false;
            }
            return false;
          }),
          "the paced Get shows its progress");
    const std::wstring during = StatusTextOf(frame, process.hProcess);
    std::printf("    status bar during the Get: %ls\n", during.c_str());
    Check(during == L"Receiving\u2026", "the status bar says the Get is receiving");

    // The user asks to quit, and leaves the question open for three seconds.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    Check(WaitFor([&] {
            for (HWND dialog : DialogsOf(process.dwProcessId))
              if (MessageTextOf(dialog) == kQuitQuestion)
                question = dialog;
            return question != nullptr;
          }),
          "closing the main window asks whether to stop the transfer");
    if (progress && question) {
      const int atOpen = BarOf(progress);
      Sleep(3000);
      const int atAnswer = BarOf(progress);
      std::printf("    blocks while the question was open: %d -> %d\n", atOpen, atAnswer);
      Check(atAnswer - atOpen >= 2, "the Get goes on while the quit question is open");
      SendMessageW(GetDlgItem(question, IDNO), BM_CLICK, 0, 0);
      Check(WaitFor([&] { return !IsWindow(question) || !IsWindowVisible(question); }),
            "No closes the question and the transfer goes on");
      Check(IsWindow(frame) && ProgressWindowOf(process.dwProcessId) != nullptr,
            "after No the main window and the progress window stay");

      // The progress window's close: Cancel.
      const DWORD closedAt = GetTickCount();
      PostMessageW(progress, WM_CLOSE, 0, 0);
      const bool ended = WaitFor([&] {
        return ProgressWindowOf(process.dwProcessId) == nullptr && IsWindowEnabled(frame);
      });
      const std::wstring after = StatusTextOf(frame, process.hProcess);
      std::printf("    close to the end: %lu ms; status bar: %ls\n", GetTickCount() - closedAt,
                  after.c_str());
      Check(ended && after.rfind(L"Cancelled: ", 0) == 0,
            "the progress window's close cancels the Get, and the status bar says so");
    }
    PostMessageW(frame, WM_CLOSE, 0, 0);
  }
  const bool gone = WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0;
  Check(gone, "the program ends when its window is closed");
  if (!gone)
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%s\n", g_failures == 0 ? "passed" : "failed");
  std::fclose(stdout);
  return g_failures == 0 ? 0 : 1;
}
