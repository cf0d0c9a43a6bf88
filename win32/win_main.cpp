// tamblo-gui.exe: the GUI on Windows, a program of the GUI subsystem. tamblo.exe starts it when it
// is given no command, with the arguments it has already checked: [--simulator] [--sim-paced]
// [--] [FILE]. Installs the Win32 user interface, the profile and the MIDI services (the
// system's, or the simulated sampler's), starts the application and runs its loop.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/files/wide_path.h"
#include "platform/midi/buffered_midi_services.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "platform/system/system_services.h"
#include "playback/system_playback.h"
#include "session/gui_simulator.h"
#include "win32/tambloapp.h"
#include "win32/win32_user_interface.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct GuiArguments {
  bool simulator = false;
  bool simPaced = false;
  std::optional<std::string> documentFile;
};

bool ReadArguments(GuiArguments& arguments, std::wstring& wrong) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words)
    return false;
  bool optionsEnd = false;
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    const std::wstring word = words[i];
    if (!optionsEnd && word == L"--simulator") {
      arguments.simulator = true;
    } else if (!optionsEnd && word == L"--sim-paced") {
      arguments.simPaced = true;
    } else if (!optionsEnd && word == L"--") {
      optionsEnd = true;
    } else if ((optionsEnd || word[0] != L'-') && !arguments.documentFile) {
      arguments.documentFile = Utf8Text(word);
    } else {
      wrong = word;
      ok = false;
    }
  }
  LocalFree(words);
  return ok;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  GuiArguments arguments;
  std::wstring wrong;
  if (!ReadArguments(arguments, wrong)) {
    const std::wstring text =
        L"\"" + wrong + L"\": not an argument of the GUI; start it as tamblo [FILE]";
    MessageBoxW(nullptr, text.c_str(), L"tamblo", MB_OK | MB_ICONEXCLAMATION);
    return kExitUsage;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  Win32UserInterface ui(theApp.Cancel());
  theApp.SetUserInterface(&ui);

  std::unique_ptr<Profile> profile;
  std::unique_ptr<MidiBackend> systemBackend;
  std::unique_ptr<MidiServices> systemServices;
  if (arguments.simulator) {
    // The stored choice names the system's devices: a simulated run neither reads nor changes it.
    profile = std::make_unique<MemoryProfile>();
  } else {
    std::string error;
    if (SystemServices* system = GetSystemServices(error)) {
      profile = system->CreateUserProfile();
      systemBackend = system->CreateMidiBackend();
      if (systemBackend)
        systemServices = std::make_unique<BufferedMidiServices>(*systemBackend);
    } else {
      profile = std::make_unique<MemoryProfile>();
    }
  }
  theApp.SetProfile(profile.get());
  theApp.SetMidiServices(systemServices.get());
  // Playback goes to the computer's own output, the simulated sampler's runs included.
  {
    std::string error;
    theApp.SetPlayback(CreateSystemPlayback(DefaultSteadyClock(), error));
  }
  // With the simulator, the transfers run on its services instead.
  std::unique_ptr<GuiSimulator> simulator;
  if (arguments.simulator)
    simulator = std::make_unique<GuiSimulator>(SimulatorOptions{arguments.simPaced});
  theApp.SetSimulator(simulator.get());

  int status = kExitFailed;
  if (theApp.InitInstance(arguments.documentFile, showCommand)) {
    ui.SetOwnerWindow(theApp.MainFrame()->Window());
    theApp.Run();
    status = kExitOk;
  }
  ui.SetOwnerWindow(nullptr);
  theApp.SetSimulator(nullptr);
  theApp.SetPlayback(nullptr);
  theApp.SetMidiServices(nullptr);
  theApp.SetProfile(nullptr);
  theApp.SetUserInterface(nullptr);
  simulator.reset();
  return status;
}
