// JACK MIDI ports for the RtMidi backend, through libjack itself: RtMidi 5.0's JACK classes take
// their port away while their process callback may still be using it (a crash in JACK's thread
// when a device closes), and lose messages sent right after connecting or right before closing.
// Here every device is its own JACK client, deactivated before anything of it goes away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi_services.h"

// A JACK client name no other client of this program has had ("tamblo-in-4711-3"): a server
// asked for a name it let go of a moment before sometimes refuses it, or stops answering.
std::string UniqueClientName(const char* role);

// Full names ("fz1-sim:out") of the JACK MIDI ports that send (sources) or receive; empty when
// no server runs. Asks the server only, never starting one, and prints nothing either way.
std::vector<std::string> ListJackMidiPorts(bool sources);

// Opens a device connected to the named port. MIDI_ERR_GONE when the server or the port is no
// longer there.
MidiResult OpenJackMidiIn(const std::string& source, WakeSignal& done,
                          std::unique_ptr<MidiInDevice>& device);
MidiResult OpenJackMidiOut(const std::string& target, WakeSignal& done,
                           std::unique_ptr<MidiOutDevice>& device);
