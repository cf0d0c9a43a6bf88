// tamblo devices: both device lists with the chosen devices marked; with --choose-in and
// --choose-out it first stores a choice, as the "MIDI Drivers" dialog's OK does.
#include <cstdio>
#include <memory>

#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/device_listing.h"
#include "platform/system/system_services.h"
#include "settings/device_choice.h"
#include "settings/device_selection.h"

namespace {

struct StoredChoice {
  std::string in;   // --choose-in DEV
  std::string out;  // --choose-out DEV
};

int StoreChoice(const StoredChoice& choice, Profile* profile) {
  std::string error;
  int16_t in = g_nMidiInDev;
  int16_t out = g_nMidiOutDev;
  if ((!choice.in.empty() && !ChooseDevice(g_midiInNames, choice.in, "input", in, error)) ||
      (!choice.out.empty() && !ChooseDevice(g_midiOutNames, choice.out, "output", out, error))) {
    PrintCliError(error);
    return kExitUsage;
  }
  g_nMidiInDev = in;
  g_nMidiOutDev = out;
  if (!StoreMidiChoice(profile)) {
    // The profile knows what failed, and where, when the system told it.
    const std::string problem = profile ? profile->Problem() : "";
    PrintCliError(problem.empty() ? "the choice could not be stored in the profile (is "
                                    "$XDG_CONFIG_HOME/tamblo writable?)"
                                  : "the choice could not be stored in the profile: " + problem);
    return kExitFailed;
  }
  return kExitOk;
}

int RunDevices(const GlobalOptions& options, const StoredChoice& choice) {
  const bool storing = !choice.in.empty() || !choice.out.empty();
  if (storing && options.simulator) {
    PrintCliError(
        "--choose-in and --choose-out store a choice of this system's devices; they do "
        "not go with --simulator.");
    return kExitUsage;
  }
  CommandSession session(options, ConsoleOptions{});
  if (const int status = session.Begin(); status != kExitOk)
    return status;
  if (storing) {
    if (const int status = StoreChoice(choice, session.StoredProfile()); status != kExitOk)
      return status;
  }
  // Begin has loaded the system's services unless the simulator stands in for them.
  std::string error;
  SystemServices* system = session.Simulator() ? nullptr : GetSystemServices(error);
  std::function<bool(const std::string&)> isBridge;
  if (system)
    isBridge = [system](const std::string& name) { return system->IsShortEventBridge(name); };
  std::fputs(
      ListDevices(g_midiInNames, g_nMidiInDev, g_midiOutNames, g_nMidiOutDev, isBridge).c_str(),
      stdout);
  std::fflush(stdout);
  // "none" twice says nothing of where the devices were looked for.
  if (system && g_midiInNames.empty() && g_midiOutNames.empty()) {
    if (const std::string missing = system->DescribeMissingMidiSystem(); !missing.empty())
      PrintCliError(missing);
  }
  return kExitOk;
}

}  // namespace

void RegisterDevicesCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
  auto* sub =
      app.add_subcommand("devices", "list MIDI input and output devices, marking the chosen ones");
  auto choice = std::make_shared<StoredChoice>();
  sub->add_option("--choose-in", choice->in,
                  "store the MIDI input device for the runs to come, as the GUI's \"MIDI "
                  "Drivers\" dialog does: by index or a unique part of its name")
      ->type_name("DEV");
  sub->add_option("--choose-out", choice->out,
                  "store the MIDI output device for the runs to come, in the same way")
      ->type_name("DEV");
  AddDeviceOptions(*sub, options);
  AddSimulatorOptions(*sub, options, SimulatorUse::kList);
  AddLogOption(*sub, options);
  sub->callback([&options, &exitStatus, choice] { exitStatus = RunDevices(options, *choice); });
}
