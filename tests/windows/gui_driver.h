// What the GUI tests of the Windows build do as a user would: wait for a window, find a process's
// dialogs, press keys and type text through SendInput.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr DWORD kPatienceMs = 30000;

template <typename Condition>
inline bool WaitFor(Condition condition, DWORD patienceMs = kPatienceMs) {
  for (DWORD waited = 0; waited < patienceMs; waited += 50) {
    if (condition())
      return true;
    Sleep(50);
  }
  return condition();
}

inline std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

inline std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The visible dialog windows (message boxes, file dialogs, the program's dialogs) of a process.
inline std::vector<HWND> DialogsOf(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->process && IsWindowVisible(window) && ClassOf(window) == L"#32770")
          s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline void Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
  Sleep(30);
}

inline void Press(WORD key) {
  Key(key, false);
  Key(key, true);
}

inline void Chord(WORD modifier, WORD key) {
  Key(modifier, false);
  Press(key);
  Key(modifier, true);
}

inline void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT scan = VkKeyScanW(c);
    const bool shift = (scan >> 8) & 1;
    if (shift)
      Key(VK_SHIFT, false);
    Press(static_cast<WORD>(scan & 0xFF));
    if (shift)
      Key(VK_SHIFT, true);
  }
}

inline void Focus(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  Sleep(200);
}

// Starts `program` with `arguments` in `folder`; false when it cannot be started.
inline bool StartProgram(const std::wstring& program, const std::wstring& arguments,
                         const std::wstring& folder, PROCESS_INFORMATION& process) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process))
    return false;
  WaitForInputIdle(process.hProcess, kPatienceMs);
  return true;
}

// Runs a program to its end (tamblo.exe beside the GUI's, say). Its exit status, or -1.
inline int RunToEnd(const std::wstring& program, const std::wstring& arguments,
                    const std::wstring& folder) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &process))
    return -1;
  DWORD status = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

// Runs a program to its end with its standard output and error into one file (a pipe from a
// wine program may never end), and gives back what it wrote; empty when it could not be run.
inline std::string RunToEndWithOutput(const std::wstring& program, const std::wstring& arguments,
                                      const std::wstring& folder) {
  const std::wstring outputPath = folder + L"\\run-output.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE)
    return {};
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                     nullptr, folder.c_str(), &startup, &process);
  CloseHandle(output);
  if (!started)
    return {};
  WaitForSingleObject(process.hProcess, kPatienceMs);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string text;
  if (FILE* file = _wfopen(outputPath.c_str(), L"rb")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

// The first line of a program's output, without its line end, as wide text.
inline std::wstring FirstLineOf(const std::string& output) {
  const std::string line = output.substr(0, output.find_first_of("\r\n"));
  std::wstring wide(line.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, line.c_str(),
                                                      static_cast<int>(line.size()), wide.data(),
                                                      static_cast<int>(wide.size()))));
  return wide;
}

// The visible toolbar control among a process's windows and their children (docked in the main
// window, or in a floating window of its own); null when there is none.
inline HWND ToolBarOf(DWORD process) {
  struct Search {
    DWORD process;
    HWND found;
  } search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->process || !IsWindowVisible(window))
          return TRUE;
        EnumChildWindows(
            window,
            [](HWND child, LPARAM param) -> BOOL {
              auto* s = reinterpret_cast<Search*>(param);
              if (ClassOf(child) == TOOLBARCLASSNAMEW && IsWindowVisible(child)) {
                s->found = child;
                return FALSE;
              }
              return TRUE;
            },
            param);
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The rectangles of a toolbar's buttons, in its client coordinates, read as StatusTextOf reads
// the status bar: through a buffer in the program's own memory.
inline std::vector<RECT> ButtonRectsOf(HWND toolBar, HANDLE process) {
  std::vector<RECT> rects;
  const int count = static_cast<int>(SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
  void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  if (!remote)
    return rects;
  for (int i = 0; i < count; ++i) {
    RECT rect{};
    if (SendMessageW(toolBar, TB_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(remote)) &&
        ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr))
      rects.push_back(rect);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return rects;
}

// A window's client area in screen coordinates.
inline RECT ClientRectOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

inline RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// tamblo.exe, beside tamblo-gui.exe.
inline std::wstring CommandLineProgramBeside(const std::wstring& gui) {
  const size_t slash = gui.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? L"" : gui.substr(0, slash + 1)) + L"tamblo.exe";
}

// The text of a message box, as its static control holds it.
inline std::wstring MessageTextOf(HWND box) {
  constexpr int kMessageBoxTextId = 0xFFFF;
  const HWND text = GetDlgItem(box, kMessageBoxTextId);
  return text ? TextOf(text) : std::wstring();
}

// The first part of the main window's status bar. The bar's text lives in the program's own
// memory (a window message does not carry it across), so it is asked to write it into a buffer
// made in that process, and read from there.
inline std::wstring StatusTextOf(HWND frame, HANDLE process) {
  const HWND bar = FindWindowExW(frame, nullptr, STATUSCLASSNAMEW, nullptr);
  if (!bar)
    return {};
  std::vector<wchar_t> text(LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0)) + 1u, L'\0');
  const size_t bytes = text.size() * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  if (!remote)
    return {};
  SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(remote));
  const BOOL read = ReadProcessMemory(process, remote, text.data(), bytes, nullptr);
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  text.back() = L'\0';
  return read ? std::wstring(text.data()) : std::wstring();
}

// Seconds of a 440 Hz tone (one unless given) as a 16-bit WAV file at 44100 Hz, of one channel
// or two: a rate the sampler does not play, so a Send asks about it. The header field by field,
// little-endian.
inline bool WriteToneWav(const std::wstring& path, uint16_t channels = 1, uint32_t seconds = 1) {
  constexpr uint32_t kRate = 44100;
  const uint32_t kFrames = kRate * seconds;
  const uint32_t frameBytes = 2u * channels;
  std::vector<uint8_t> b(44 + frameBytes * kFrames);
  const auto u16 = [&b](size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  const auto u32 = [&](size_t at, uint32_t v) {
    u16(at, v & 0xFFFF);
    u16(at + 2, v >> 16);
  };
  const auto tag = [&b](size_t at, const char* text) {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<uint8_t>(text[i]);
  };
  tag(0, "RIFF");
  u32(4, static_cast<uint32_t>(b.size() - 8));
  tag(8, "WAVE");
  tag(12, "fmt ");
  u32(16, 16);
  u16(20, 1);  // PCM
  u16(22, channels);
  u32(24, kRate);
  u32(28, frameBytes * kRate);
  u16(32, frameBytes);
  u16(34, 16);
  tag(36, "data");
  u32(40, frameBytes * kFrames);
  for (uint32_t i = 0; i < kFrames; ++i) {
    const auto sample = static_cast<uint16_t>(
        static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440.0 * i / kRate)));
    for (uint16_t c = 0; c < channels; ++c)
      u16(44 + frameBytes * i + 2u * c, sample);
  }
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file)
    return false;
  const bool written = std::fwrite(b.data(), 1, b.size(), file) == b.size();
  return std::fclose(file) == 0 && written;
}

// Chooses entry `index` of the audio question's rate list as a click would, with the
// notification the list sends its dialog.
inline void ChooseRate(HWND dialog, int index) {
  constexpr int kRateList = 1013;  // IDC_AUDIO_RATE
  SendDlgItemMessageW(dialog, kRateList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kRateList, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, kRateList)));
}
