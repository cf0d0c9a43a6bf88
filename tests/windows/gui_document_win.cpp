// tamblo-gui.exe and the file it has open, as a user meets them, run by
// scripts/windows/gui-document.sh under wine on a virtual screen: a dump file named on the command
// line (as the file association names it) is offered by the next Send's open dialog; after
// Ctrl+N the status bar no longer names it; an Open of a file that is not there is refused in a
// box and the status bar says so; a document named on the command line that cannot be opened
// ends the start with that box and no main window.
//
// Usage: gui_document_win.exe TAMBLO-GUI.EXE FOLDER. What it finds goes to FOLDER\document.log,
// ending with "passed" or "failed".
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

// The texts of a dialog's edit boxes (a file dialog's name box among them), asked of the program
// that owns them.
std::wstring EditTextsOf(HWND dialog) {
  struct Search {
    std::wstring texts;
  } search;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) -> BOOL {
        if (ClassOf(child) == L"Edit") {
          wchar_t text[1024] = {};
          SendMessageW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
          reinterpret_cast<Search*>(param)->texts += std::wstring(text) + L"|";
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.texts;
}

// The one dialog of the process that is not a message box captioned "tamblo", once it is up.
HWND WaitForFileDialog(DWORD process) {
  HWND found = nullptr;
  WaitFor([&] {
    for (HWND dialog : DialogsOf(process))
      if (TextOf(dialog) != L"tamblo")
        found = dialog;
    return found != nullptr;
  });
  return found;
}

HWND WaitForMessageBox(DWORD process, std::wstring& text) {
  HWND found = nullptr;
  WaitFor([&] {
    for (HWND dialog : DialogsOf(process))
      if (TextOf(dialog) == L"tamblo" && !MessageTextOf(dialog).empty()) {
        found = dialog;
        text = MessageTextOf(dialog);
      }
    return found != nullptr;
  });
  return found;
}

// A box's text without its line breaks: the box breaks a long path onto lines of its own, where
// it breaks depending on how long the folder's path is.
std::wstring Unbroken(std::wstring text) {
  std::erase(text, L'\n');
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_document_win TAMBLO-GUI.EXE FOLDER\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::wstring folder = argv[2];
  if (!_wfreopen((folder + L"\\document.log").c_str(), L"w", stdout))
    return 1;
  const std::wstring name = L"piano.fzv";
  const std::wstring voice = folder + L"\\" + name;
  const std::wstring missing = folder + L"\\missing.fzv";
  Check(RunToEnd(CommandLineProgramBeside(program), L"--yes --simulator get \"" + voice + L"\"",
                 folder) == 0,
        "tamblo.exe gets a voice from the simulated sampler to open");
  // A profile of its own, and no audio device: nothing here plays.
  const std::wstring appData = folder + L"\\appdata";
  CreateDirectoryW(appData.c_str(), nullptr);
  SetEnvironmentVariableW(L"APPDATA", appData.c_str());

  PROCESS_INFORMATION process{};
  if (StartProgram(program, L"--simulator -- \"" + voice + L"\"", folder, process)) {
    HWND frame = nullptr;
    WaitFor([&] { return (frame = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
    const auto status = [&] { return frame ? StatusTextOf(frame, process.hProcess) : L""; };
    Check(frame && WaitFor([&] { return status() == L"Opened " + name; }),
          "the file named on the command line is opened and named in the status bar");

    // The next Send's open dialog starts with the file in its name box; Enter sends it.
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('S');
    HWND open = WaitForFileDialog(process.dwProcessId);
    const std::wstring boxes = open ? EditTextsOf(open) : L"";
    std::printf("    name box: %ls\n", boxes.c_str());
    Check(boxes.find(name) != std::wstring::npos,
          "the Send's open dialog starts with the opened file in its name box");
    if (open) {
      Focus(open);
      Press(VK_RETURN);
    }
    const bool sent = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId))
        if (TextOf(dialog) == L"tamblo") {
          Focus(dialog);
          Press(VK_RETURN);  // the sampler's prompt
        }
      return status().rfind(L"Sent ", 0) == 0 && IsWindowEnabled(frame);
    });
    std::printf("    status bar: %ls\n", status().c_str());
    Check(sent && status().find(name) != std::wstring::npos, "Enter sends the opened file");

    // Ctrl+N: the status bar no longer names the file, and the next Send offers none.
    Focus(frame);
    Chord(VK_CONTROL, 'N');
    Check(WaitFor([&] { return status() == L"Ready"; }), "after Ctrl+N the status bar says Ready");
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('S');
    open = WaitForFileDialog(process.dwProcessId);
    const std::wstring emptied = open ? EditTextsOf(open) : L"(no dialog)";
    std::printf("    name box after Ctrl+N: %ls\n", emptied.c_str());
    Check(open && emptied.find(name) == std::wstring::npos,
          "after Ctrl+N the next Send offers no file");
    if (open) {
      Focus(open);
      Press(VK_ESCAPE);
      WaitFor([&] { return DialogsOf(process.dwProcessId).empty() && IsWindowEnabled(frame); });
    }

    // Ctrl+O of a file that is not there: refused in a box; the status bar says so.
    Focus(frame);
    Chord(VK_CONTROL, 'O');
    open = WaitForFileDialog(process.dwProcessId);
    if (open) {
      Focus(open);
      Type(missing);
      Press(VK_RETURN);
    }
    std::wstring said;
    HWND box = WaitForMessageBox(process.dwProcessId, said);
    std::printf("    box: %ls\n", said.c_str());
    Check(Unbroken(said).rfind(L"Failed to open document." + missing, 0) == 0,
          "an Open of a file that is not there is refused in a box naming it");
    if (box) {
      Focus(box);
      Press(VK_RETURN);
    }
    Check(WaitFor([&] { return status() == L"Could't open file missing.fzv"; }),
          "the status bar then says the file could not be opened");
    std::printf("    status bar: %ls\n", status().c_str());
    if (frame)
      PostMessageW(frame, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, kPatienceMs) != WAIT_OBJECT_0)
      TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    Check(false, "tamblo-gui.exe starts with a file to open");
  }

  // A document named on the command line that cannot be opened: the box, then the end, with no
  // main window and a failure status.
  PROCESS_INFORMATION failing{};
  if (StartProgram(program, L"--simulator -- \"" + missing + L"\"", folder, failing)) {
    std::wstring said;
    HWND box = WaitForMessageBox(failing.dwProcessId, said);
    Check(Unbroken(said).rfind(L"Failed to open document." + missing, 0) == 0,
          "a document that cannot be opened at the start is refused in a box");
    Check(FindWindowW(L"CMainFrame", L"tamblo") == nullptr, "no main window is made for it");
    if (box) {
      Focus(box);
      Press(VK_RETURN);
    }
    DWORD code = 0;
    const bool ended = WaitForSingleObject(failing.hProcess, kPatienceMs) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(failing.hProcess, &code);
    std::printf("    exit status: %lu\n", code);
    Check(ended && code == 1, "the start ends there, with status 1");
    if (!ended)
      TerminateProcess(failing.hProcess, 1);
    CloseHandle(failing.hThread);
    CloseHandle(failing.hProcess);
  } else {
    Check(false, "tamblo-gui.exe starts with a file that is not there");
  }
  std::printf("%s\n", g_failures == 0 ? "passed" : "failed");
  std::fclose(stdout);
  return g_failures == 0 ? 0 : 1;
}
