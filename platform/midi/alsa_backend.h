// The ALSA sequencer's MIDI ports through RtMidi, as a backend's inputs and outputs: RtMidi's
// callback hands the bytes to the sink, a send hands one message to RtMidi.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi_backend.h"

// RtMidi's names ("USB MIDI:USB MIDI MIDI 1 20:0") of the ports that send (sources) or receive;
// empty, and nothing printed, when there is no ALSA sequencer.
std::vector<std::string> ListAlsaPorts(bool sources);

// Opens the port of that RtMidi name, found afresh: other ports may have come or gone since it
// was listed. MIDI_ERR_GONE when it is no longer there.
MidiResult OpenAlsaInput(const std::string& portName, MidiInputSink& sink,
                         std::unique_ptr<MidiBackendInput>& input);
MidiResult OpenAlsaOutput(const std::string& portName, MidiSendSink& sink,
                          std::unique_ptr<MidiBackendOutput>& output);
