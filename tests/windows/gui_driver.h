// What the GUI tests of the Windows build do as a user would: wait for a window, find a process's
// dialogs, press keys and type text through SendInput.
#pragma once

#include <windows.h>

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
