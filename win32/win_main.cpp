// tamblo-gui.exe: the GUI on Windows, a program of the GUI subsystem. tamblo.exe starts it when it
// is given no command, with the arguments it has already checked (session/gui_start_options.h).
// Makes the run, installs the Win32 user interface, the profile and the MIDI services (the
// system's, or the simulated sampler's), starts the application and runs its loop.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/files/wide_path.h"
#include "platform/system/system_services.h"
#include "playback/system_playback.h"
#include "session/exit_status.h"
#include "session/gui_start_options.h"
#include "session/program_run.h"
#include "win32/tambloapp.h"
#include "win32/win32_user_interface.h"

namespace {

// The words after the program's name, as UTF-8.
bool ReadArguments(std::vector<std::string>& words) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide)
    return false;
  for (int i = 1; i < count; ++i)
    words.push_back(Utf8Text(wide[i]));
  LocalFree(wide);
  return true;
}

// A start-up that cannot go on says why in a box of its own: there is no window yet, and no
// console to print on.
void ShowStartupError(const std::string& text) {
  MessageBoxW(nullptr, WidePath(text).c_str(), L"tamblo", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  std::vector<std::string> words;
  GuiStartOptions options;
  std::string wrong;
  if (!ReadArguments(words) || !ReadGuiStartArguments(words, options, wrong)) {
    ShowStartupError("\"" + wrong + "\": not an argument of the GUI; start it as tamblo [FILE]");
    return kExitUsage;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  // The run: its profile, its MIDI stack or simulated sampler, its log. The devices are chosen at
  // start-up.
  RunSetup setup;
  setup.face = RunFace::kGui;
  setup.system = [](ProfileModule profile, std::string& error) {
    return GetSystemServices(error, profile);
  };
  setup.chooseDevicesNow = false;
  RunError error;
  std::unique_ptr<ProgramRun> run = ProgramRun::Make(options.run, setup, error);
  if (!run) {
    if (!error.text.empty())
      ShowStartupError(error.text);
    return error.usage ? kExitUsage : kExitFailed;
  }

  Win32UserInterface ui(theApp.Cancel());
  theApp.SetUserInterface(&ui);
  theApp.SetProfile(run->StoredProfile());
  theApp.SetMidiServices(run->SystemMidi());
  // Playback goes to the computer's own output, the simulated sampler's runs included.
  {
    std::string playbackError;
    theApp.SetPlayback(CreateSystemPlayback(DefaultSteadyClock(), playbackError));
  }
  // With the simulator, the transfers run on its services instead.
  theApp.SetSimulator(run->GuiSimulated());
  theApp.SetDevicesForRun(options.run.in, options.run.out);

  int status = kExitFailed;
  if (theApp.InitInstance(options.documentFile, showCommand)) {
    ui.SetOwnerWindow(theApp.MainFrame()->Window());
    theApp.Run();
    status = kExitOk;
  } else if (!theApp.StartupError().empty()) {
    ShowStartupError(theApp.StartupError());
    status = kExitUsage;
  }
  ui.SetOwnerWindow(nullptr);
  theApp.SetDevicesForRun("", "");
  theApp.SetSimulator(nullptr);
  theApp.SetPlayback(nullptr);
  theApp.SetMidiServices(nullptr);
  theApp.SetProfile(nullptr);
  theApp.SetUserInterface(nullptr);
  // A log cut short (a full disk) is said once the window has gone, and fails the run.
  if (const std::string cutShort = run->End(); !cutShort.empty()) {
    ShowStartupError(cutShort);
    if (status == kExitOk)
      status = kExitFailed;
  }
  return status;
}
