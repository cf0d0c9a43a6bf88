#include "platform/midi/midi_system_probe.h"

#include <jack/jack.h>
#include <unistd.h>

#include "platform/midi/jack_backend.h"

namespace {

void IgnoreJackText(const char*) {}

// What the device listing found, when it has run: asked once more, the server would only be
// asked the same again.
bool JackServerRuns() {
  if (const std::optional<bool> seen = JackServerSeen())
    return *seen;
  if (!JackServerMayRun())
    return false;
  jack_set_error_function(IgnoreJackText);
  jack_set_info_function(IgnoreJackText);
  jack_status_t status;
  jack_client_t* client = jack_client_open("tamblo-probe", JackNoStartServer, &status);
  if (!client)
    return false;
  jack_client_close(client);
  return true;
}

}  // namespace

std::string DescribeMissingMidiSystem() {
  return MissingMidiSystemText(AlsaSequencerDeviceThere(), JackServerRuns());
}
