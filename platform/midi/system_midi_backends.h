// The system's MIDI backends as one: the ALSA sequencer through RtMidi and JACK through libjack,
// each listed where it is available (ALSA ports first, then JACK ports, named "JACK client:port").
#pragma once

#include <memory>
#include <string>

#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_services.h"

// The system's backend; the buffer layer goes on top of it (session/midi_stack.h). Never null.
// With no ALSA sequencer and no JACK server it lists no devices; the libraries print nothing on
// the terminal either way, and a JACK server is never started by asking.
std::unique_ptr<MidiBackend> CreateSystemMidiBackend();

// True for a device behind a bridge known to pass no event longer than 16 bytes (a2jmidid): the
// sampler's 136-byte data messages never get through it, so a transfer fails at the first one.
bool IsShortEventBridge(const std::string& deviceName);

// The name an ALSA port is shown under: RtMidi's "client:port 20:0" without the numbers, which
// change from boot to boot; the port name alone when client and port do not fit in 31 characters.
std::string AlsaDeviceName(const std::string& rtMidiPortName);
