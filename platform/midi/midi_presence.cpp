#include "platform/midi/midi_presence.h"

#include <unistd.h>

#include <cstdlib>

namespace {
bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}
}  // namespace

bool AlsaSequencerDeviceThere() {
  return Exists(kAlsaSequencerPath);
}

bool JackServerMayRun() {
  if (std::getenv("JACK_PROMISCUOUS_SERVER"))
    return true;
  const char* named = std::getenv("JACK_DEFAULT_SERVER");
  const std::string server = named && *named ? named : "default";
  const std::string uid = std::to_string(getuid());
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return Exists("/dev/shm/jack_" + server + "_" + uid + "_0") ||
         Exists("/dev/shm/jack-" + uid + "/" + server) ||
         (runtime && *runtime && Exists(std::string(runtime) + "/pipewire-0"));
}

std::string MissingMidiSystemText(bool alsa, bool jack) {
  const std::string alsaText = alsa ? "the ALSA sequencer has no MIDI ports"
                                    : std::string("no ALSA sequencer (") + kAlsaSequencerPath + ")";
  const std::string jackText = jack ? "the JACK server has no MIDI ports" : "no JACK server";
  return alsaText + " and " + jackText;
}
