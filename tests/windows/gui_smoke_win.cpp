// A smoke test of tamblo-gui.exe as a user meets it, run by scripts/test-windows.sh under wine on
// a virtual screen: the main window, its caption and size; the About box opened from the menu and
// closed; Ctrl+S saving the document into a file of zero bytes; a Get from the simulated sampler
// driven by the keyboard alone, into a file whose bytes the script then compares with the Linux
// build's; a Send of a WAV file through the audio question and the sampler's prompt; a dump file
// opened as the file association opens it, OK in the MIDI Drivers dialog, Space (Play) on a machine
// without an audio device, and a Get without a MIDI device, whose box words WinMM's error as
// tamblo.exe does and says what to do under it.
//
// Usage: gui_smoke_win.exe TAMBLO-GUI.EXE FOLDER NAME  (the Get writes FOLDER\NAME). What it finds
// goes to FOLDER\smoke.log, ending with "passed" or "failed": a program started on wine's
// virtual desktop has no console to print on.
#include <cstdio>
#include <string>

#include "gui_driver.h"
#include "win32/frame_messages.h"

namespace {

int g_failures = 0;
// The rate list of the audio question (IDC_AUDIO_RATE).
constexpr int kAudioRateId = 1013;
// The progress window's line under the bar (IDC_PROGRESS_TEXT).
constexpr int kProgressTextId = 1003;
// Its question (IDC_AUDIO_QUESTION).
constexpr int kAudioQuestionId = 1011;

std::wstring DialogItemTextOf(HWND dialog, int id) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(dialog, id, text, 1024);
  return text;
}

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  std::fflush(stdout);
  if (!ok)
    ++g_failures;
}

// The left button pressed at `from`, the mouse moved to `to` in steps, and let go there; then
// until the program's thread (`thread`) has left the system's move loop that a drag runs in.
void Drag(POINT from, POINT to, DWORD thread) {
  const auto mouse = [](DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Sleep(60);
  };
  mouse(0, from);
  Sleep(200);
  mouse(MOUSEEVENTF_LEFTDOWN, from);
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step)
    mouse(0, POINT{from.x + (to.x - from.x) * step / kSteps,
                   from.y + (to.y - from.y) * step / kSteps});
  mouse(MOUSEEVENTF_LEFTUP, to);
  WaitFor(
      [thread] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE) == 0;
      },
      5000);
  Sleep(300);
}

// The toolbar's three buttons side by side with no gap: in a row, or in a column.
bool ButtonsTouch(const std::vector<RECT>& rects, bool column) {
  if (rects.size() != 3)
    return false;
  for (size_t i = 1; i < rects.size(); ++i) {
    const bool touching =
        column ? rects[i].top == rects[i - 1].bottom && rects[i].left == rects[i - 1].left
               : rects[i].left == rects[i - 1].right && rects[i].top == rects[i - 1].top;
    if (!touching)
      return false;
  }
  return true;
}

LPARAM ScreenPoint(LONG x, LONG y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

// The toolbar dropped near each edge of the main window and away from it, as a drag ends: on
// each side it docks there, in a row or a column, and the view and the status bar share the
// rest of the window, whose size never changes; away from it, it floats in a window of its own
// whose buttons still work; View > Toolbar hides and shows it wherever it is.
void CheckToolBarPlaces(HWND frame, const PROCESS_INFORMATION& process) {
  const RECT window = WindowRectOf(frame);
  const RECT client = ClientRectOnScreen(frame);
  const HWND status = FindWindowExW(frame, nullptr, STATUSCLASSNAMEW, nullptr);
  const HWND view = GetDlgItem(frame, 0xE900);  // AFX_IDW_PANE_FIRST
  const RECT statusRect = WindowRectOf(status);
  const LONG midX = (client.left + client.right) / 2;
  const LONG midY = (client.top + statusRect.top) / 2;
  const HWND first = ToolBarOf(process.dwProcessId);
  Check(first && GetAncestor(first, GA_ROOT) == frame &&
            static_cast<ToolBarPlace>(SendMessageW(frame, kToolBarPlaceMessage, 0, 0)) ==
                ToolBarPlace::kTop,
        "the toolbar starts docked along the top");
  const struct {
    const char* name;
    ToolBarPlace place;
    POINT drop;
  } drops[] = {
      {"left", ToolBarPlace::kLeft, {client.left + 6, midY}},
      {"bottom", ToolBarPlace::kBottom, {midX, statusRect.top - 6}},
      {"right", ToolBarPlace::kRight, {client.right - 6, midY}},
      {"top", ToolBarPlace::kTop, {midX, client.top + 6}},
  };
  for (const auto& d : drops) {
    SendMessageW(frame, kDropToolBarMessage, 0, ScreenPoint(d.drop.x, d.drop.y));
    Sleep(200);
    const HWND bar = ToolBarOf(process.dwProcessId);
    const RECT b = bar ? WindowRectOf(bar) : RECT{};
    const RECT v = WindowRectOf(view);
    const RECT st = WindowRectOf(status);
    const bool column = d.place == ToolBarPlace::kLeft || d.place == ToolBarPlace::kRight;
    std::printf(
        "    %s: toolbar (%ld, %ld)-(%ld, %ld), view (%ld, %ld)-(%ld, %ld), status bar "
        "(%ld, %ld)-(%ld, %ld)\n",
        d.name, b.left, b.top, b.right, b.bottom, v.left, v.top, v.right, v.bottom, st.left, st.top,
        st.right, st.bottom);
    bool placed =
        bar && GetAncestor(bar, GA_ROOT) == frame &&
        static_cast<ToolBarPlace>(SendMessageW(frame, kToolBarPlaceMessage, 0, 0)) == d.place;
    // Along its side, the view beside it and the status bar under both, across the window.
    switch (d.place) {
      case ToolBarPlace::kTop:
        placed = placed && b.top - client.top <= 4 && v.top >= b.bottom && v.left == client.left &&
                 v.right == client.right && v.bottom == st.top;
        break;
      case ToolBarPlace::kBottom:
        placed = placed && st.top - b.bottom <= 4 && b.bottom <= st.top && v.bottom <= b.top &&
                 v.top == client.top && v.left == client.left && v.right == client.right;
        break;
      case ToolBarPlace::kLeft:
        placed = placed && b.left - client.left <= 4 && v.left >= b.right &&
                 v.right == client.right && v.top == client.top && v.bottom == st.top &&
                 b.bottom <= st.top;
        break;
      case ToolBarPlace::kRight:
        placed = placed && client.right - b.right <= 4 && v.right <= b.left &&
                 v.left == client.left && v.top == client.top && v.bottom == st.top &&
                 b.bottom <= st.top;
        break;
      case ToolBarPlace::kFloating:
        break;
    }
    const std::string what = std::string("dropped near the ") + d.name +
                             " edge, the toolbar docks there, the view and status bar beside it";
    Check(
        placed && st.left == client.left && st.right == client.right && st.bottom == client.bottom,
        what.c_str());
    const std::string buttons = std::string("docked on the ") + d.name +
                                ": Send, Get and About with no gap, in a " +
                                (column ? "column" : "row");
    Check(bar && ButtonsTouch(ButtonRectsOf(bar, process.hProcess), column), buttons.c_str());
    const RECT now = WindowRectOf(frame);
    Check(EqualRect(&window, &now) != FALSE, "the main window keeps its place and size");
  }

  // On the left, View > Toolbar hides it (the view takes the width) and shows it again there.
  SendMessageW(frame, kDropToolBarMessage, 0, ScreenPoint(client.left + 6, midY));
  Focus(frame);
  Chord(VK_MENU, 'V');
  Press('T');
  Check(WaitFor([&] { return !ToolBarOf(process.dwProcessId); }, 5000) &&
            WindowRectOf(view).left == client.left,
        "View > Toolbar hides the docked toolbar and the view takes its room");
  Chord(VK_MENU, 'V');
  Press('T');
  Check(WaitFor([&] { return ToolBarOf(process.dwProcessId) != nullptr; }, 5000) &&
            static_cast<ToolBarPlace>(SendMessageW(frame, kToolBarPlaceMessage, 0, 0)) ==
                ToolBarPlace::kLeft &&
            WindowRectOf(view).left > client.left,
        "View > Toolbar shows it again on the side it was on");

  // Away from the window, and in the middle of the view: it floats, in a window of its own that
  // belongs to the main window, and the view takes the room it had.
  const POINT away{window.right + 80, window.top + 40};
  const POINT middle{midX, midY};
  for (const POINT at : {away, middle}) {
    SendMessageW(frame, kDropToolBarMessage, 0, ScreenPoint(at.x, at.y));
    Sleep(200);
    const HWND bar = ToolBarOf(process.dwProcessId);
    const HWND floating = bar ? GetAncestor(bar, GA_ROOT) : nullptr;
    const RECT f = floating ? WindowRectOf(floating) : RECT{};
    const RECT v = WindowRectOf(view);
    std::printf(
        "    floating at (%ld, %ld): its window (%ld, %ld)-(%ld, %ld), view (%ld, %ld)-(%ld, "
        "%ld)\n",
        at.x, at.y, f.left, f.top, f.right, f.bottom, v.left, v.top, v.right, v.bottom);
    Check(floating && floating != frame && GetWindow(floating, GW_OWNER) == frame &&
              PtInRect(&f, at) &&
              static_cast<ToolBarPlace>(SendMessageW(frame, kToolBarPlaceMessage, 0, 0)) ==
                  ToolBarPlace::kFloating,
          at.x == away.x ? "dropped away from the window, the toolbar floats there"
                         : "dropped in the middle of the view, the toolbar floats there");
    const RECT rest{client.left, client.top, client.right, WindowRectOf(status).top};
    Check(EqualRect(&v, &rest) != FALSE, "the view takes the room the docked toolbar had");
    Check(bar && ButtonsTouch(ButtonRectsOf(bar, process.hProcess), false),
          "floating: Send, Get and About in a row with no gap");
  }
  // Its About button still reaches the program.
  if (const HWND bar = ToolBarOf(process.dwProcessId)) {
    const std::vector<RECT> rects = ButtonRectsOf(bar, process.hProcess);
    if (rects.size() == 3) {
      const LPARAM at =
          MAKELPARAM((rects[2].left + rects[2].right) / 2, (rects[2].top + rects[2].bottom) / 2);
      PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageW(bar, WM_LBUTTONUP, 0, at);
    }
    HWND about = nullptr;
    Check(WaitFor([&] { return (about = FindWindowW(L"#32770", L"About tamblo")) != nullptr; },
                  10000),
          "the floating toolbar's About button opens About");
    if (about) {
      Focus(about);
      Press(VK_RETURN);
      WaitFor([&] { return !IsWindow(about) || !IsWindowVisible(about); });
    }
    // View > Toolbar hides the floating window and brings it back.
    const HWND floating = GetAncestor(bar, GA_ROOT);
    Focus(frame);
    Chord(VK_MENU, 'V');
    Press('T');
    Check(WaitFor([&] { return !IsWindowVisible(floating); }, 5000),
          "View > Toolbar hides the floating toolbar");
    Chord(VK_MENU, 'V');
    Press('T');
    Check(WaitFor([&] { return IsWindowVisible(floating) != FALSE; }, 5000),
          "View > Toolbar shows the floating toolbar again");
    // A double click on its caption docks it where it was docked last.
    PostMessageW(floating, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    Check(WaitFor(
              [&] {
                return static_cast<ToolBarPlace>(SendMessageW(frame, kToolBarPlaceMessage, 0, 0)) ==
                       ToolBarPlace::kLeft;
              },
              5000) &&
              !IsWindowVisible(floating),
          "a double click on the floating toolbar's caption docks it where it was");
  }
  SendMessageW(frame, kPlaceToolBarMessage, static_cast<WPARAM>(ToolBarPlace::kTop), 0);
  // And by the mouse, as a user drags it: by its grip from the top to the right edge, from there
  // away from the window, and by the floating window's caption to the left edge.
  const auto place = [&] {
    return static_cast<ToolBarPlace>(SendMessageW(frame, kToolBarPlaceMessage, 0, 0));
  };
  const auto grip = [&] {
    const HWND bar = ToolBarOf(process.dwProcessId);
    const RECT band = bar ? WindowRectOf(GetParent(bar)) : RECT{};
    const bool column = place() == ToolBarPlace::kLeft || place() == ToolBarPlace::kRight;
    return column ? POINT{(band.left + band.right) / 2, band.top + 4}
                  : POINT{band.left + 4, (band.top + band.bottom) / 2};
  };
  const auto caption = [&] {
    const HWND bar = ToolBarOf(process.dwProcessId);
    const RECT f = bar ? WindowRectOf(GetAncestor(bar, GA_ROOT)) : RECT{};
    return POINT{f.left + 12, f.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 1};
  };
  const POINT farAway{window.right + 120, window.top + 60};
  const POINT rightEdge{client.right - 6, midY};
  const POINT leftEdge{client.left + 6, midY};
  SendMessageW(frame, kPlaceToolBarMessage, static_cast<WPARAM>(ToolBarPlace::kTop), 0);
  Sleep(300);
  Focus(frame);
  Drag(grip(), rightEdge, process.dwThreadId);
  Check(WaitFor([&] { return place() == ToolBarPlace::kRight; }, 5000),
        "dragged by its grip to the right edge, the toolbar docks there");
  Drag(grip(), farAway, process.dwThreadId);
  bool floatsThere = WaitFor([&] { return place() == ToolBarPlace::kFloating; }, 5000);
  if (const HWND bar = ToolBarOf(process.dwProcessId)) {
    const RECT f = WindowRectOf(GetAncestor(bar, GA_ROOT));
    floatsThere = floatsThere && PtInRect(&f, farAway);
  }
  Check(floatsThere, "dragged by its grip away from the window, it floats where it was let go");
  Drag(caption(), leftEdge, process.dwThreadId);
  Check(WaitFor([&] { return place() == ToolBarPlace::kLeft; }, 5000),
        "the floating toolbar dragged by its caption to the left edge docks there");
  SendMessageW(frame, kPlaceToolBarMessage, static_cast<WPARAM>(ToolBarPlace::kTop), 0);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gui_smoke_win TAMBLO-GUI.EXE FOLDER NAME\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::wstring folder = argv[2];
  const std::wstring name = argv[3];
  const std::wstring output = folder + L"\\" + name;
  if (!_wfreopen((folder + L"\\smoke.log").c_str(), L"w", stdout))
    return 1;
  DeleteFileW(output.c_str());

  PROCESS_INFORMATION process{};
  if (!StartProgram(program, L"--simulator", folder, process)) {
    std::fprintf(stderr, "gui_smoke_win: tamblo-gui.exe could not be started: %lu\n",
                 GetLastError());
    return 1;
  }

  HWND frame = nullptr;
  Check(WaitFor([&] { return (frame = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; }),
        "the main window is there, captioned \"tamblo\"");
  if (frame) {
    RECT rect{};
    GetWindowRect(frame, &rect);
    const int width = GetSystemMetrics(SM_CXSCREEN) / 3;
    const int height = GetSystemMetrics(SM_CYSCREEN) / 3;
    std::printf("    window %ld x %ld at (%ld, %ld), screen %d x %d\n", rect.right - rect.left,
                rect.bottom - rect.top, rect.left, rect.top, GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN));
    Check(rect.right - rect.left == width && rect.bottom - rect.top == height &&
              rect.left == width && rect.top == height,
          "a third of the screen each way, in its middle");
    const LONG style = GetWindowLongW(frame, GWL_STYLE);
    Check((style & WS_THICKFRAME) == 0 && (style & WS_MAXIMIZEBOX) == 0 &&
              (style & WS_MINIMIZEBOX) != 0,
          "neither resizable nor maximizable, but minimizable");

    // Help > About tamblo... by the keyboard, and OK by Enter.
    Focus(frame);
    Chord(VK_MENU, 'H');
    Press('A');
    HWND about = nullptr;
    Check(WaitFor([&] { return (about = FindWindowW(L"#32770", L"About tamblo")) != nullptr; }),
          "About opens from the Help menu");
    if (about) {
      Focus(about);
      Press(VK_RETURN);
      Check(WaitFor([&] { return !IsWindow(about) || !IsWindowVisible(about); }),
            "Enter closes About");
    }

    // Ctrl+S: the document is saved as it is in every GUI, into a file of zero bytes; one that
    // is there already is replaced only after the question.
    const std::wstring saved = folder + L"\\saved.fzv";
    {
      FILE* file = _wfopen(saved.c_str(), L"wb");
      if (file) {
        std::fputs("something to lose", file);
        std::fclose(file);
      }
    }
    Focus(frame);
    Chord(VK_CONTROL, 'S');
    bool saveNamed = false, replaceAsked = false;
    const bool savedEmpty = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId)) {
        Focus(dialog);
        if (!MessageTextOf(dialog).empty()) {
          replaceAsked = true;  // "... already exists": Yes, the default
          Press(VK_RETURN);
        } else if (!saveNamed) {
          Type(saved);
          Press(VK_RETURN);
          saveNamed = true;
        }
        Sleep(300);
        return false;
      }
      WIN32_FILE_ATTRIBUTE_DATA data{};
      return saveNamed && GetFileAttributesExW(saved.c_str(), GetFileExInfoStandard, &data) &&
             data.nFileSizeLow == 0 && data.nFileSizeHigh == 0;
    });
    Check(saveNamed, "Ctrl+S asks for the document's file");
    Check(replaceAsked, "Ctrl+S asks before it replaces a file that is there");
    Check(savedEmpty, "Ctrl+S saves the document as a file of zero bytes");

    CheckToolBarPlaces(frame, process);

    // Transfer > Get Sample from FZ, the prompt answered, the file named, all by the keyboard.
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('G');
    bool named = false;
    const bool ended = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId)) {
        const std::wstring caption = TextOf(dialog);
        if (caption == L"Dump Progress")
          continue;
        Focus(dialog);
        if (caption == L"tamblo") {
          Press(VK_RETURN);  // the sampler's prompt, or a message
        } else if (!named) {
          // The save form of the file dialog, which may open in the folder used last.
          Type(output);
          Press(VK_RETURN);
          named = true;
        }
        Sleep(300);
        return false;
      }
      return named && IsWindowEnabled(frame) &&
             GetFileAttributesW(output.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    Check(named, "the Get asks for the file's name");
    Check(ended, "the Get writes the file and the main window takes input again");

    // Transfer > Send Sample to FZ with a WAV file at 44100 Hz: the audio question (Enter makes
    // a 36000 Hz voice), the sampler's prompt with the time on the wire under it, and the status
    // bar saying what was sent.
    const std::wstring tone = folder + L"\\tone.wav";
    Check(WriteToneWav(tone), "a WAV file at 44100 Hz to send");
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('S');
    bool chosen = false;
    bool asked = false;
    int rates = 0;
    bool timed = false;
    bool monoOffersNo = false;
    const bool sent = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId)) {
        const std::wstring caption = TextOf(dialog);
        if (caption == L"Dump Progress")
          continue;
        Focus(dialog);
        if (caption == L"tamblo" && GetDlgItem(dialog, kAudioRateId)) {
          asked = true;
          rates = static_cast<int>(SendDlgItemMessageW(dialog, kAudioRateId, CB_GETCOUNT, 0, 0));
          monoOffersNo = IsWindowVisible(GetDlgItem(dialog, IDNO)) != FALSE;
        } else if (caption == L"tamblo") {
          timed = timed ||
                  MessageTextOf(dialog).find(L"at the MIDI wire's speed") != std::wstring::npos;
        } else if (!chosen) {
          Type(tone);
          chosen = true;
        }
        Press(VK_RETURN);
        Sleep(300);
        return false;
      }
      return chosen && IsWindowEnabled(frame) &&
             StatusTextOf(frame, process.hProcess).rfind(L"Sent ", 0) == 0;
    });
    std::printf("    status bar: %ls\n", StatusTextOf(frame, process.hProcess).c_str());
    Check(asked && rates == 3, "the Send asks about the WAV file, offering the sampler's rates");
    Check(timed, "the sampler's prompt says how long the Send takes on the wire");
    Check(sent, "the Send ends and the status bar says what was sent");
    Check(monoOffersNo, "the question about a mono 16-bit WAV file offers No (as it is)");

    // A stereo WAV file cannot go as it is: no No. The question names the rate chosen.
    const std::wstring duet = folder + L"\\duet.wav";
    Check(WriteToneWav(duet, 2), "a stereo WAV file to send");
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('S');
    bool duetChosen = false;
    bool stereoOffersNo = true;
    std::wstring before, after;
    const bool stereoAsked = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId)) {
        Focus(dialog);
        if (TextOf(dialog) == L"tamblo" && GetDlgItem(dialog, kAudioRateId)) {
          stereoOffersNo = IsWindowVisible(GetDlgItem(dialog, IDNO)) != FALSE;
          before = DialogItemTextOf(dialog, kAudioQuestionId);
          ChooseRate(dialog, 1);
          Sleep(300);
          after = DialogItemTextOf(dialog, kAudioQuestionId);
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
    std::printf("    question: %ls\n    then: %ls\n", before.c_str(), after.c_str());
    Check(stereoAsked && !stereoOffersNo, "the question about a stereo WAV file offers no No");
    Check(before.find(L"to a 36000 Hz mono voice") != std::wstring::npos &&
              after.find(L"to a 18000 Hz mono voice") != std::wstring::npos,
          "the question names the rate chosen in the box");

    // Transfer > Receive Into Library...: the folder dialog offers the folder the program was
    // started in (Enter takes it), the sampler's prompt comes once, the simulated sampler's four
    // dumps (the voice it was sent, a bank, a full dump, an effect) arrive named from their
    // content, and Cancel in the one progress window ends it with the summary.
    Focus(frame);
    Chord(VK_MENU, 'T');
    Press('R');
    bool folderTaken = false, cancelled = false, saidWaiting = false;
    int prompts = 0;
    std::wstring summary;
    const auto archived = [&] {
      int found = 0;
      for (const wchar_t* pattern :
           {L"\\tone.fzv", L"\\bank *.fzb", L"\\full *.fzf", L"\\effect *.fze"}) {
        WIN32_FIND_DATAW data;
        const HANDLE search = FindFirstFileW((folder + pattern).c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
          ++found;
          FindClose(search);
        }
      }
      return found;
    };
    const bool archiveEnded = WaitFor([&] {
      for (HWND dialog : DialogsOf(process.dwProcessId)) {
        const std::wstring caption = TextOf(dialog);
        if (caption == L"Dump Progress") {
          const std::wstring line = DialogItemTextOf(dialog, kProgressTextId);
          saidWaiting = saidWaiting || line == L"waiting for the next dump (Cancel to stop)";
          if (!cancelled && archived() == 4) {
            cancelled = true;
            SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
          }
          continue;
        }
        Focus(dialog);
        if (caption == L"tamblo") {
          const std::wstring text = MessageTextOf(dialog);
          if (text.rfind(L"Archive: ", 0) == 0)
            summary = text;
          else
            ++prompts;
        } else {
          folderTaken = true;  // the folder dialog
        }
        Press(VK_RETURN);
        Sleep(300);
        return false;
      }
      return !summary.empty() && IsWindowEnabled(frame);
    });
    std::printf("    summary: %ls\n", summary.c_str());
    Check(folderTaken, "Receive Into Library asks for the folder");
    Check(prompts == 1, "the sampler's prompt comes once");
    Check(saidWaiting, "the one progress window says what it waits for between the dumps");
    Check(archived() == 4, "the four dumps are received, each named from its content");
    Check(archiveEnded && summary.rfind(L"Archive: 4 received, 0 duplicates, 0 failed", 0) == 0,
          "Cancel ends the archive with its summary");
    PostMessageW(frame, WM_CLOSE, 0, 0);
  }
  const bool gone = WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0;
  Check(gone, "the program ends when its window is closed");
  if (!gone)
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  // Opened as the file association opens a dump file: shown, and named in the status bar. On
  // the system's MIDI services this time (wine has no device), with a profile of its own: OK in
  // the "MIDI Drivers" dialog stores the choice in it.
  const std::wstring appData = folder + L"\\appdata";
  CreateDirectoryW(appData.c_str(), nullptr);
  SetEnvironmentVariableW(L"APPDATA", appData.c_str());
  PROCESS_INFORMATION opened{};
  if (StartProgram(program, L"-- \"" + output + L"\"", folder, opened)) {
    HWND window = nullptr;
    WaitFor([&] { return (window = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
    const bool named = window && WaitFor([&] {
                         return StatusTextOf(window, opened.hProcess) == L"Opened " + name;
                       });
    std::printf("    status bar: %ls\n",
                window ? StatusTextOf(window, opened.hProcess).c_str() : L"");
    Check(named, "a dump file named on the command line is opened and named in the status bar");
    if (window) {
      Focus(window);
      Chord(VK_MENU, 'T');
      Press('M');
      HWND drivers = nullptr;
      Check(WaitFor([&] { return (drivers = FindWindowW(L"#32770", L"MIDI Drivers")) != nullptr; }),
            "MIDI Drivers opens from the Transfer menu");
      if (drivers) {
        Focus(drivers);
        Press(VK_RETURN);
        const std::wstring ini = appData + L"\\tamblo\\tamblo.ini";
        Check(WaitFor([&] {
                return GetPrivateProfileIntW(L"TAMBLO", L"MIDIINDEV", -100000, ini.c_str()) !=
                       -100000;
              }),
              "OK in MIDI Drivers stores the devices in the profile");
      }
      // Play with no audio device (wine has none here): a box says so, and the window goes on.
      Focus(window);
      Press(VK_SPACE);
      HWND box = nullptr;
      const bool said = WaitFor([&] {
        for (HWND dialog : DialogsOf(opened.dwProcessId))
          if (MessageTextOf(dialog) == L"There is no audio output device to play on.")
            box = dialog;
        return box != nullptr;
      });
      Check(said, "Play (Space) with no audio device says so in a box");
      if (box) {
        Focus(box);
        Press(VK_RETURN);
        Check(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }),
              "the box closes and the window takes input again");
      }
      // Then a Get with no MIDI device (wine has none): the box gives WinMM's text as tamblo.exe
      // prints it, and under it what to do, as the command line and the Qt GUI say.
      Focus(window);
      Chord(VK_MENU, 'T');
      Press('G');
      std::wstring deviceBox;
      bool getNamed = false;
      WaitFor([&] {
        for (HWND dialog : DialogsOf(opened.dwProcessId)) {
          Focus(dialog);
          const std::wstring text = MessageTextOf(dialog);
          if (TextOf(dialog) == L"tamblo") {
            if (deviceBox.empty() && text.find(L"MIDI") != std::wstring::npos)
              deviceBox = text;
            Press(VK_RETURN);
          } else if (!getNamed) {
            Type(folder + L"\\no-device.fzv");
            Press(VK_RETURN);
            getNamed = true;
          }
          Sleep(300);
          return false;
        }
        return !deviceBox.empty() && IsWindowEnabled(window);
      });
      const std::wstring cliText = FirstLineOf(RunToEndWithOutput(
          CommandLineProgramBeside(program), L"--yes get no-device.fzv", folder));
      std::printf("    box: %ls\n    tamblo.exe: %ls\n", deviceBox.c_str(), cliText.c_str());
      const std::wstring none =
          L"no MIDI input or output device was found; connect one and choose it in Transfer, "
          L"MIDI Settings..., or start the program with --simulator to use the built-in "
          L"simulated sampler.";
      Check(!cliText.empty() && deviceBox.rfind(cliText + L"\n\n", 0) == 0,
            "the box for a missing MIDI device words WinMM's error as tamblo.exe does");
      Check(deviceBox.size() > none.size() &&
                deviceBox.compare(deviceBox.size() - none.size(), none.size(), none) == 0,
            "the box for a missing MIDI device says under it what to do");
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(opened.hProcess, kPatienceMs) != WAIT_OBJECT_0)
      TerminateProcess(opened.hProcess, 1);
    CloseHandle(opened.hThread);
    CloseHandle(opened.hProcess);
  } else {
    Check(false, "tamblo-gui.exe starts with a file to open");
  }
  // A voice whose name is UTF-8 ("\u00DCn\u00EFcode", 9 bytes of the 12) shows that name in the
  // view, as tamblo info prints it: the Get's voice with its name bytes changed.
  const std::wstring named = folder + L"\\named.fzv";
  std::string bytes;
  if (std::FILE* in = _wfopen(output.c_str(), L"rb")) {
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
      bytes.append(chunk, n);
    std::fclose(in);
  }
  constexpr size_t kVoiceNameAt = 178;
  const std::string utf8Name(
      "\xC3\x9Cn\xC3\xAF"
      "code\0\0\0",
      12);
  bool written = false;
  if (bytes.size() >= 1024) {
    bytes.replace(kVoiceNameAt, utf8Name.size(), utf8Name);
    if (std::FILE* out = _wfopen(named.c_str(), L"wb")) {
      written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
      written = std::fclose(out) == 0 && written;
    }
  }
  Check(written, "a voice with a UTF-8 name is written beside the Get's");
  PROCESS_INFORMATION shown{};
  if (written && StartProgram(program, L"-- \"" + named + L"\"", folder, shown)) {
    HWND window = nullptr;
    WaitFor([&] { return (window = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
    const HWND view = window ? FindWindowExW(window, nullptr, L"CTambloView", nullptr) : nullptr;
    const std::wstring wanted = L"Voice \"\u00DCn\u00EFcode\" - ";
    const bool right =
        view && WaitFor([&] { return TextOf(view).find(wanted) != std::wstring::npos; });
    std::printf("    view: %ls\n", view ? TextOf(view).c_str() : L"(no view)");
    Check(right, "the view shows a UTF-8 voice name as it is");
    if (window)
      PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(shown.hProcess, kPatienceMs) != WAIT_OBJECT_0)
      TerminateProcess(shown.hProcess, 1);
    CloseHandle(shown.hThread);
    CloseHandle(shown.hProcess);
  }
  // The Library window over a catalogue of its own (the Get's file among the files scanned), with
  // Ctrl+L: its list shows them, the search field filters as one types, the main window keeps
  // its size.
  const std::wstring localData = folder + L"\\localdata";
  CreateDirectoryW(localData.c_str(), nullptr);
  SetEnvironmentVariableW(L"LOCALAPPDATA", localData.c_str());
  Check(
      RunToEnd(CommandLineProgramBeside(program), L"library scan \"" + folder + L"\"", folder) == 0,
      "tamblo.exe library scan catalogues the folder");
  PROCESS_INFORMATION library{};
  if (StartProgram(program, L"--simulator", folder, library)) {
    HWND window = nullptr;
    WaitFor([&] { return (window = FindWindowW(L"CMainFrame", L"tamblo")) != nullptr; });
    HWND shelf = nullptr;
    if (window) {
      RECT before{};
      GetWindowRect(window, &before);
      Focus(window);
      Chord(VK_CONTROL, 'L');
      Check(WaitFor([&] { return (shelf = FindWindowW(L"LibraryWindow", L"Library")) != nullptr; }),
            "Ctrl+L opens the Library window");
      RECT after{};
      GetWindowRect(window, &after);
      Check(EqualRect(&before, &after) != FALSE, "the main window keeps its place and size");
    }
    if (shelf) {
      const HWND list = FindWindowExW(shelf, nullptr, WC_LISTVIEWW, nullptr);
      const HWND search = FindWindowExW(shelf, nullptr, L"EDIT", nullptr);
      const auto rows = [&] { return list ? ListView_GetItemCount(list) : -1; };
      const int all = rows();
      std::printf("    library rows: %d\n", all);
      Check(all >= 2, "the Library window lists the catalogued files");
      SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"no such name"));
      Check(WaitFor([&] { return rows() == 0; }),
            "typing a search that matches nothing empties it");
      SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
      Check(WaitFor([&] { return rows() == 1; }), "typing the Get's file name leaves that file");
      SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
      Check(WaitFor([&] { return rows() == all; }), "clearing the search shows every file again");
      // Space on the list plays the selected entry; with no audio device (wine has none here)
      // the box the main window shows says so.
      Focus(shelf);
      const DWORD shelfThread = GetWindowThreadProcessId(shelf, nullptr);
      AttachThreadInput(GetCurrentThreadId(), shelfThread, TRUE);
      SetFocus(list);
      AttachThreadInput(GetCurrentThreadId(), shelfThread, FALSE);
      Press(VK_HOME);
      Check(WaitFor([&] { return ListView_GetSelectedCount(list) == 1; }),
            "Home on the list selects its first entry");
      Press(VK_SPACE);
      HWND box = nullptr;
      Check(WaitFor([&] {
              for (HWND dialog : DialogsOf(library.dwProcessId))
                if (MessageTextOf(dialog) == L"There is no audio output device to play on.")
                  box = dialog;
              return box != nullptr;
            }),
            "Space in the Library window with no audio device says so in a box");
      if (box) {
        Focus(box);
        Press(VK_RETURN);
        Check(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }), "the box closes");
      }
    }
    if (window)
      PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(library.hProcess, kPatienceMs) != WAIT_OBJECT_0)
      TerminateProcess(library.hProcess, 1);
    CloseHandle(library.hThread);
    CloseHandle(library.hProcess);
  } else {
    Check(false, "tamblo-gui.exe starts for the Library window");
  }
  std::printf("%s\n", g_failures == 0 ? "passed" : "failed");
  std::fclose(stdout);
  return g_failures == 0 ? 0 : 1;
}
