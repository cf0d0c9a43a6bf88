// Opens every window of tamblo-gui.exe in turn, on the simulated sampler paced at the wire's rate,
// for scripts/screenshots-windows.sh to take a picture of each: for a window NAME it writes
// FOLDER\NAME.want and waits for the script's FOLDER\NAME.done.
//
// Usage: gui_shots_win.exe TAMBLO-GUI.EXE FOLDER
#include <cstdio>
#include <string>

#include "gui_driver.h"
#include "win32/frame_messages.h"

namespace {

std::wstring g_folder;
// The rate list of the audio question (IDC_AUDIO_RATE).
constexpr int kAudioRateId = 1013;

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Asks for a picture of the screen as it stands and waits until it has been taken.
void Shot(const wchar_t* name) {
  Sleep(2500);  // drawn in full
  const std::wstring want = g_folder + L"\\" + name + L".want";
  if (FILE* file = _wfopen(want.c_str(), L"w"))
    std::fclose(file);
  WaitFor([&] { return Exists(g_folder + L"\\" + name + L".done"); });
}

HWND WaitForDialog(const wchar_t* caption) {
  HWND found = nullptr;
  WaitFor([&] { return (found = FindWindowW(L"#32770", caption)) != nullptr; });
  return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_shots_win TAMBLO-GUI.EXE FOLDER\n");
    return 2;
  }
  g_folder = argv[2];
  // A catalogue of this run's own, for the Library window.
  const std::wstring localData = g_folder + L"\\localdata";
  CreateDirectoryW(localData.c_str(), nullptr);
  SetEnvironmentVariableW(L"LOCALAPPDATA", localData.c_str());
  PROCESS_INFORMATION process{};
  if (!StartProgram(argv[1], L"--simulator --sim-paced", g_folder, process))
    return 1;
  HWND frame = nullptr;
  WaitFor([&] { return (frame = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
  if (!frame)
    return 1;
  Focus(frame);
  Shot(L"main-window");

  // The toolbar docked along each side, and floating beside the window; then back at the top.
  const struct {
    const wchar_t* name;
    ToolBarPlace place;
  } places[] = {
      {L"toolbar-left", ToolBarPlace::kLeft},
      {L"toolbar-right", ToolBarPlace::kRight},
      {L"toolbar-bottom", ToolBarPlace::kBottom},
      {L"toolbar-floating", ToolBarPlace::kFloating},
      {nullptr, ToolBarPlace::kTop},
  };
  RECT frameRect{};
  GetWindowRect(frame, &frameRect);
  for (const auto& p : places) {
    SendMessageW(frame, kPlaceToolBarMessage, static_cast<WPARAM>(p.place),
                 MAKELPARAM(frameRect.right + 40, frameRect.top + 30));
    if (p.name)
      Shot(p.name);
  }

  Chord(VK_MENU, 'T');
  Sleep(300);
  Shot(L"transfer-menu");
  Press(VK_ESCAPE);
  Press(VK_ESCAPE);

  Focus(frame);
  Chord(VK_MENU, 'H');
  Press('A');
  if (HWND about = WaitForDialog(L"About tamblo")) {
    Shot(L"about");
    Focus(about);
    Press(VK_RETURN);
  }

  Focus(frame);
  Chord(VK_MENU, 'T');
  Press('M');
  if (HWND drivers = WaitForDialog(L"MIDI Drivers")) {
    Shot(L"midi-drivers");
    Focus(drivers);
    Press(VK_ESCAPE);
  }

  // A Get: the sampler's prompt, the save form of the file dialog, the progress window, and the
  // view with what was received.
  Focus(frame);
  Chord(VK_MENU, 'T');
  Press('G');
  bool prompted = false;
  bool named = false;
  bool progressShown = false;
  WaitFor(
      [&] {
        if (!progressShown && FindWindowW(L"#32770", L"Dump Progress")) {
          Sleep(1500);
          Shot(L"dump-progress");
          progressShown = true;
        }
        for (HWND dialog : DialogsOf(process.dwProcessId)) {
          const std::wstring caption = TextOf(dialog);
          if (caption == L"Dump Progress")
            continue;
          Focus(dialog);
          if (caption == L"tamblo") {
            if (!prompted)
              Shot(L"get-prompt");
            prompted = true;
            Press(VK_RETURN);
          } else if (!named) {
            Shot(L"file-dialog");
            // The dialog may open in the folder used last.
            Type(g_folder + L"\\voice.fzv");
            Press(VK_RETURN);
            named = true;
          }
          return false;
        }
        return named && IsWindowEnabled(frame) && Exists(g_folder + L"\\voice.fzv");
      },
      120000);
  Focus(frame);
  Shot(L"after-get");

  // Receive Into Library...: the folder dialog, the one progress window while a dump arrives and
  // while it waits for the next, Cancel, the summary and the view after it.
  Focus(frame);
  Chord(VK_MENU, 'T');
  Press('R');
  bool folderShown = false, runningShown = false, waitingShown = false, summaryShown = false;
  WaitFor(
      [&] {
        for (HWND dialog : DialogsOf(process.dwProcessId)) {
          const std::wstring caption = TextOf(dialog);
          if (caption == L"Dump Progress") {
            if (!runningShown && Exists(g_folder + L"\\SINE.fzv") == false) {
              Sleep(2000);
              Shot(L"archive-running");
              runningShown = true;
            }
            WIN32_FIND_DATAW data;
            const HANDLE effect = FindFirstFileW((g_folder + L"\\effect *.fze").c_str(), &data);
            if (effect != INVALID_HANDLE_VALUE) {
              FindClose(effect);
              if (!waitingShown) {
                Sleep(1000);
                Shot(L"archive-waiting");
                waitingShown = true;
                SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
              }
            }
            continue;
          }
          Focus(dialog);
          if (caption == L"tamblo") {
            if (MessageTextOf(dialog).rfind(L"Archive: ", 0) == 0) {
              Shot(L"archive-summary");
              summaryShown = true;
            }
          } else if (!folderShown) {
            Shot(L"archive-folder-dialog");
            folderShown = true;
          }
          Press(VK_RETURN);
          return false;
        }
        return summaryShown && IsWindowEnabled(frame);
      },
      120000);
  Focus(frame);
  Shot(L"after-archive");

  // A Send of a WAV file at a rate the sampler does not play: the audio question, the sampler's
  // prompt with the time on the wire under it, and the view with what was sent.
  const std::wstring tone = g_folder + L"\\tone.wav";
  WriteToneWav(tone);
  Focus(frame);
  Chord(VK_MENU, 'T');
  Press('S');
  bool chosen = false;
  bool asked = false;
  bool sendPrompted = false;
  WaitFor(
      [&] {
        for (HWND dialog : DialogsOf(process.dwProcessId)) {
          const std::wstring caption = TextOf(dialog);
          if (caption == L"Dump Progress")
            continue;
          Focus(dialog);
          if (caption == L"tamblo" && GetDlgItem(dialog, kAudioRateId)) {
            if (!asked)
              Shot(L"audio-question");
            asked = true;
          } else if (caption == L"tamblo") {
            if (!sendPrompted)
              Shot(L"send-prompt");
            sendPrompted = true;
          } else if (!chosen) {
            Type(tone);
            chosen = true;
          }
          Press(VK_RETURN);
          return false;
        }
        return chosen && IsWindowEnabled(frame) &&
               StatusTextOf(frame, process.hProcess).rfind(L"Sent ", 0) == 0;
      },
      120000);
  Focus(frame);
  Shot(L"after-send");

  // A stereo file: the question asks for the channel too. Cancelled: nothing is sent.
  const std::wstring duet = g_folder + L"\\duet.wav";
  WriteToneWav(duet, 2);
  Chord(VK_MENU, 'T');
  Press('S');
  bool duetChosen = false;
  WaitFor([&] {
    for (HWND dialog : DialogsOf(process.dwProcessId)) {
      Focus(dialog);
      if (TextOf(dialog) == L"tamblo" && GetDlgItem(dialog, kAudioRateId)) {
        Shot(L"audio-question-stereo");
        // Another rate chosen: the question names it.
        ChooseRate(dialog, 1);
        Sleep(300);
        Shot(L"audio-question-stereo-18000");
        Press(VK_ESCAPE);
        return true;
      }
      if (!duetChosen) {
        Type(duet);
        Press(VK_RETURN);
        duetChosen = true;
      }
      return false;
    }
    return false;
  });
  WaitFor([&] { return DialogsOf(process.dwProcessId).empty() && IsWindowEnabled(frame); });

  // A file that is not there, deep in folders: the message box shows the whole path, broken
  // after its folders rather than cut at the box's edge.
  const std::wstring missing = g_folder +
                               L"\\Samples from the old floppy disks\\Disk 12 - strings and "
                               L"pads\\Rescued in 2026\\STRINGS-ENSEMBLE-LONG-RELEASE.fzv";
  Chord(VK_MENU, 'T');
  Press('S');
  bool missingChosen = false;
  WaitFor([&] {
    for (HWND dialog : DialogsOf(process.dwProcessId)) {
      Focus(dialog);
      if (TextOf(dialog) == L"tamblo") {
        Shot(L"message-long-path");
        Press(VK_RETURN);
        return true;
      }
      if (!missingChosen) {
        Type(missing);
        Press(VK_RETURN);
        missingChosen = true;
      }
      return false;
    }
    return false;
  });
  WaitFor([&] { return DialogsOf(process.dwProcessId).empty() && IsWindowEnabled(frame); });
  // A longer file opened (Ctrl+O) and played (Space): the view with its playhead and the status
  // bar saying what plays. The script gives wine a sound device that plays into nothing.
  const std::wstring longTone = g_folder + L"\\long.wav";
  WriteToneWav(longTone, 1, 8);
  Focus(frame);
  Chord(VK_CONTROL, 'O');
  bool opened = false;
  WaitFor([&] {
    for (HWND dialog : DialogsOf(process.dwProcessId)) {
      Focus(dialog);
      if (!opened) {
        Type(longTone);
        Press(VK_RETURN);
        opened = true;
      }
      return false;
    }
    return opened && StatusTextOf(frame, process.hProcess) == L"Opened long.wav";
  });
  Focus(frame);
  Press(VK_SPACE);
  const bool playing = WaitFor([&] {
    return StatusTextOf(frame, process.hProcess).rfind(L"Playing ", 0) == 0 &&
           StatusTextOf(frame, process.hProcess).find(L" 1.") != std::wstring::npos;
  });
  Shot(playing ? L"view-playing" : L"view-not-playing");
  for (HWND dialog : DialogsOf(process.dwProcessId)) {
    Focus(dialog);
    Press(VK_RETURN);
  }
  Focus(frame);
  Press(VK_ESCAPE);

  // The Library window over what this run received and sent.
  RunToEnd(CommandLineProgramBeside(argv[1]), L"library scan \"" + g_folder + L"\"", g_folder);
  Focus(frame);
  Chord(VK_CONTROL, 'L');
  HWND shelf = nullptr;
  if (WaitFor([&] { return (shelf = FindWindowW(L"LibraryWindow", L"Library")) != nullptr; })) {
    // The search narrowed to the Get's voice, selected: its waveform under the table.
    const HWND search = FindWindowExW(shelf, nullptr, L"EDIT", nullptr);
    SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"voice.fzv"));
    Focus(shelf);
    Press(VK_DOWN);
    Shot(L"library");
    // long.wav (the fifth by name), long enough to be seen playing.
    Press(VK_HOME);
    for (int k = 0; k < 4; ++k)
      Press(VK_DOWN);
    // Space plays the selected entry from the library: the button reads Stop, the playhead
    // moves over its waveform, the status line says what plays (or a box says why not).
    Press(VK_SPACE);
    const HWND status = FindWindowExW(shelf, nullptr, L"STATIC", nullptr);
    const auto statusText = [&] {
      wchar_t text[256] = {};
      GetWindowTextW(status, text, 256);
      return std::wstring(text);
    };
    HWND box = nullptr;
    const bool libraryPlaying = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId))
        box = dialog;
      return box || statusText().rfind(L"Playing ", 0) == 0;
    });
    Sleep(1500);
    Shot(box ? L"library-play-box" : libraryPlaying ? L"library-playing" : L"library-not-playing");
    if (box) {
      Focus(box);
      Press(VK_RETURN);
    }
    PostMessageW(shelf, WM_CLOSE, 0, 0);
  }

  PostMessageW(frame, WM_CLOSE, 0, 0);
  WaitForSingleObject(process.hProcess, kPatienceMs);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  // On the system's MIDI services, of which wine has none: the box a Get then shows.
  const std::wstring appData = g_folder + L"\\appdata";
  CreateDirectoryW(appData.c_str(), nullptr);
  SetEnvironmentVariableW(L"APPDATA", appData.c_str());
  PROCESS_INFORMATION system{};
  if (StartProgram(argv[1], L"", g_folder, system)) {
    HWND window = nullptr;
    WaitFor([&] { return (window = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
    if (window) {
      Focus(window);
      Chord(VK_MENU, 'T');
      Press('G');
      bool named = false;
      WaitFor([&] {
        for (HWND dialog : DialogsOf(system.dwProcessId)) {
          Focus(dialog);
          if (TextOf(dialog) == L"tamblo") {
            if (MessageTextOf(dialog).find(L"MIDI") != std::wstring::npos) {
              Shot(L"missing-device-box");
              Press(VK_RETURN);
              return true;
            }
            Press(VK_RETURN);
          } else if (!named) {
            Type(g_folder + L"\\no-device.fzv");
            Press(VK_RETURN);
            named = true;
          }
          Sleep(300);
          return false;
        }
        return false;
      });
      for (HWND dialog : DialogsOf(system.dwProcessId)) {
        Focus(dialog);
        Press(VK_RETURN);
      }
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(system.hProcess, kPatienceMs) != WAIT_OBJECT_0)
      TerminateProcess(system.hProcess, 1);
    CloseHandle(system.hThread);
    CloseHandle(system.hProcess);
  }
  Shot(L"finished");
  return 0;
}
