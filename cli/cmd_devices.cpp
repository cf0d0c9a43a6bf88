// tamblo devices: both device lists with the chosen devices marked; with --choose-in and
// --choose-out it first stores a choice, as the "MIDI Drivers" dialog's OK does.
#include <cstdio>
#include <memory>

#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/device_listing.h"
#include "platform/clock/clock.h"
#include "platform/system/system_services.h"
#include "playback/system_playback.h"
#include "session/playback_control.h"
#include "settings/device_choice.h"
#include "settings/device_selection.h"

namespace {

// Lists MIDI or audio output devices on stdout, after storing a new choice when one is given. The
// run function sends audio requests down a path of their own, with their own profile and playback
// engine; MIDI requests go through a command session and the global device lists. In both paths
// storing comes before listing, so the list marks the choice just made, and a failed store ends
// the command without a list.
struct StoredChoice {
  std::string in;          // --choose-in DEV
  std::string out;         // --choose-out DEV
  std::string audio;       // --choose-audio NAME|INDEX
  bool listAudio = false;  // --audio
};

// tamblo devices --audio, and --choose-audio: the audio output devices with their indices, the
// stored one marked; a choice is stored by the device's name, since indices move.
int RunAudioDevices(const StoredChoice& choice) {
  std::string error;
  SystemServices* system = GetSystemServices(error);
  if (!system) {
    PrintCliError(error);
    return kExitFailed;
  }
  const std::unique_ptr<Profile> profile = system->CreateUserProfile();
  std::unique_ptr<PlaybackEngine> engine = CreateSystemPlayback(DefaultSteadyClock(), error);
  if (!engine) {
    PrintCliError(error);
    return kExitFailed;
  }
  PlaybackControl control(std::move(engine));
  const std::vector<AudioDevice> devices = control.Devices();
  // Built in the same order as the devices, so an index chosen among the names is also the index
  // the list prints.
  std::vector<std::string> names;
  for (const AudioDevice& device : devices)
    names.push_back(device.name);
  if (!choice.audio.empty()) {
    int16_t index = 0;
    // With no devices at all, no argument could have matched, so that counts as a failure;
    // otherwise a name or index that does not fit is a usage error.
    if (!ChooseDevice(names, choice.audio, "output", index, error, "audio")) {
      PrintCliError(error);
      return names.empty() ? kExitFailed : kExitUsage;
    }
    if (!StoreAudioOutput(profile.get(), names[size_t(index)])) {
      PrintCliError(
          "the choice could not be stored in the profile (is $XDG_CONFIG_HOME/tamblo "
          "writable?)");
      return kExitFailed;
    }
  }
  // Read back from the profile after any store, so a choice made in this run is the one marked.
  const std::string stored = StoredAudioOutput(profile.get());
  const std::string systemName = control.SystemName();
  std::string text =
      "audio output devices" + (systemName.empty() ? "" : " (" + systemName + ")") + ":";
  if (devices.empty())
    text += " none\n";
  else
    text += "\n";
  // Starts true when nothing is stored, since nothing can then be missing. Otherwise it turns true
  // only when a listed device bears the stored name, and the closing line about the absent device
  // depends on it.
  bool storedThere = stored.empty();
  for (size_t i = 0; i < devices.size(); ++i) {
    // Without a stored name the mark goes to the device the system reports as its default.
    const bool chosen = stored.empty() ? devices[i].isDefault : devices[i].name == stored;
    storedThere = storedThere || devices[i].name == stored;
    text += chosen ? "  * " : "    ";
    // For device 0 named Speakers, with 2 channels, a preferred rate of 48000 and the mark, the
    // line reads "  * 0  Speakers  (2 channels, 48000 Hz)". A rate of zero or less leaves the Hz
    // part out.
    text += std::to_string(i) + "  " + devices[i].name + "  (" +
            std::to_string(devices[i].outputChannels) + " channels";
    if (devices[i].preferredRate > 0)
      text += ", " + std::to_string(devices[i].preferredRate) + " Hz";
    text += ")\n";
  }
  if (!storedThere)
    text += "    (the chosen audio output, \"" + stored +
            "\", is not there: give --audio-out or choose one in the GUI)\n";
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  return kExitOk;
}

int StoreChoice(const StoredChoice& choice, Profile* profile) {
  std::string error;
  // Both choices are worked out in local copies first, so a wrong --choose-out leaves the globals
  // untouched even when --choose-in was right. An option not given keeps the current index, and so
  // the device already chosen for that direction.
  int16_t in = g_nMidiInDev;
  int16_t out = g_nMidiOutDev;
  if ((!choice.in.empty() && !ChooseDevice(g_midiInNames, choice.in, "input", in, error)) ||
      (!choice.out.empty() && !ChooseDevice(g_midiOutNames, choice.out, "output", out, error))) {
    PrintCliError(error);
    return kExitUsage;
  }
  // Set before the store, which is passed the profile but not the indices. The listing that
  // follows reads the same globals for its marks.
  g_nMidiInDev = in;
  g_nMidiOutDev = out;
  // The profile pointer may be null, so it is tested before being asked for its problem; without a
  // problem text the general message is printed.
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
  // Returns before a command session is made: the audio devices need neither the MIDI lists nor
  // the simulator.
  if (choice.listAudio || !choice.audio.empty())
    return RunAudioDevices(choice);
  const bool storing = !choice.in.empty() || !choice.out.empty();
  if (storing && options.simulator) {
    PrintCliError(
        "--choose-in and --choose-out store a choice of this system's devices; they do "
        "not go with --simulator.");
    return kExitUsage;
  }
  CommandSession session(options, ConsoleOptions{});
  // Storing a choice needs the profile whatever is listed.
  const auto use = storing ? CommandSession::Use::kTransfer : CommandSession::Use::kListing;
  // Has to come before StoreChoice and the listing, which use the session's profile and the global
  // device names.
  if (const int status = session.Begin(use); status != kExitOk)
    return status;
  if (storing) {
    if (const int status = StoreChoice(choice, session.StoredProfile()); status != kExitOk)
      return status;
  }
  // Begin has loaded the system's services unless the simulator stands in for them.
  std::string error;
  // Null when the simulator is in use, and possibly null when the services cannot be had. The
  // listing goes ahead either way, so each later use tests the pointer first.
  SystemServices* system =
      session.Simulator() ? nullptr : GetSystemServices(error, ProfileModule::kWhenAsked);
  // Stays empty without system services, and ListDevices is then given no way to tell bridges
  // apart.
  std::function<bool(const std::string&)> isBridge;
  if (system)
    isBridge = [system](const std::string& name) { return system->IsShortEventBridge(name); };
  std::fputs(
      ListDevices(g_midiInNames, g_nMidiInDev, g_midiOutNames, g_nMidiOutDev, isBridge).c_str(),
      stdout);
  std::fflush(stdout);
  // "none" twice says nothing of where the devices were looked for.
  if (system && g_midiInNames.empty() && g_midiOutNames.empty()) {
    // Printed on stderr after the list, and only when there is something to say; finding no
    // devices still ends in success.
    if (const std::string missing = system->DescribeMissingMidiSystem(); !missing.empty())
      PrintCliError(missing);
  }
  return kExitOk;
}

}  // namespace

CliCommand RegisterDevicesCommand(CLI::App& app, GlobalOptions& options) {
  auto* sub =
      app.add_subcommand("devices", "list MIDI input and output devices, marking the chosen ones");
  // Shared with the callback, which runs after this function has returned. The global options are
  // captured by reference instead, so the caller has to keep them alive until the command has run.
  auto choice = std::make_shared<StoredChoice>();
  sub->add_option("--choose-in", choice->in,
                  "store the MIDI input device for the runs to come, as the GUI's \"MIDI "
                  "Drivers\" dialog does: by index or a unique part of its name")
      ->type_name("DEV");
  sub->add_option("--choose-out", choice->out,
                  "store the MIDI output device for the runs to come, in the same way")
      ->type_name("DEV");
  sub->add_flag("--audio", choice->listAudio,
                "list the audio output devices that tamblo play plays on, instead of the MIDI "
                "devices");
  // Giving this is enough to select the audio list; --audio is not needed beside it.
  sub->add_option("--choose-audio", choice->audio,
                  "store the audio output device for the runs to come, as the GUI's \"Audio "
                  "Output\" dialog does: by index or a unique part of its name")
      ->type_name("NAME|INDEX");
  AddDeviceOptions(*sub, options);
  AddSimulatorOptions(*sub, options, SimulatorUse::kList);
  AddLogOption(*sub, options);
  return CliCommand(sub, [&options, choice] { return RunDevices(options, *choice); });
}
