// JACK MIDI ports through libjack, as a backend's inputs and outputs. One JACK client holds both
// ports of the program (one process cycle wakes it, not two), unless both are connected to the
// same other client (see JackClient::Takes). Its process callback only copies:
// received events into a lock-free ring that a thread of its own drains into the sink, and
// events to send out of another ring; it never locks, allocates or throws, so the server never
// has to drop the client's cycle. (RtMidi 5.0's JACK classes are not used: they take their port
// away while their process callback may still be using it, and lose messages sent right after
// connecting or right before closing.)
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_presence.h"

// A JACK client name no other client of this program has had ("tamblo-in-4711-3"): a server
// asked for a name it let go of a moment before sometimes refuses it, or stops answering.
std::string UniqueClientName(const char* role);

// Full names ("fz1-sim:out") of the JACK MIDI ports that send (sources) and of those that
// receive, both from one client; empty when no server runs. Asks the server only, never starting
// one, and prints nothing either way. No client is tried where JackServerMayRun says no server
// can be: a JACK client attempt costs libjack's shared database and a thread for nothing.
struct JackPortLists {
  bool serverRuns = false;
  std::vector<std::string> sources;
  std::vector<std::string> sinks;
};
JackPortLists ListJackMidiPorts();

// Whether the last listing found a server: nothing when nothing has been listed yet.
std::optional<bool> JackServerSeen();

class JackClient;

// The program's JACK side: the shared client, made when the first device opens and closed when
// the last one closes.
class JackMidi {
 public:
  JackMidi();
  ~JackMidi();
  JackMidi(const JackMidi&) = delete;
  JackMidi& operator=(const JackMidi&) = delete;

  // Opens a device connected to the named port. MIDI_ERR_GONE when the server or the port is no
  // longer there, MIDI_ERR_ALLOCATED when this client's port of that direction is in use.
  MidiResult OpenInput(const std::string& source, MidiInputSink& sink,
                       std::unique_ptr<MidiBackendInput>& input);
  MidiResult OpenOutput(const std::string& target, MidiSendSink& sink,
                        std::unique_ptr<MidiBackendOutput>& output);

 private:
  MidiResult Client(bool input, const std::string& peer, std::shared_ptr<JackClient>& client);

  std::mutex m_mutex;
  std::weak_ptr<JackClient> m_client;
};
