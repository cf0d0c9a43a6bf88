#include <cstdio>

#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/device_listing.h"
#include "settings/device_selection.h"
#ifdef TAMBLO_HAVE_RTMIDI
#include "platform/midi/rtmidi_backend.h"
#endif

namespace {

int RunDevices(const GlobalOptions& options) {
  CommandSession session(options, ConsoleOptions{});
  if (const int status = session.Begin(); status != kExitOk)
    return status;
  std::function<bool(const std::string&)> isBridge;
#ifdef TAMBLO_HAVE_RTMIDI
  if (!session.Simulator())
    isBridge = IsShortEventBridge;
#endif
  std::fputs(
      ListDevices(g_midiInNames, g_nMidiInDev, g_midiOutNames, g_nMidiOutDev, isBridge).c_str(),
      stdout);
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace

void RegisterDevicesCommand(CLI::App& app, const GlobalOptions& options, int& exitStatus) {
  auto* sub =
      app.add_subcommand("devices", "list MIDI input and output devices, marking the chosen ones");
  sub->callback([&options, &exitStatus] { exitStatus = RunDevices(options); });
}
