// MIDI services over RtMidi: the ALSA sequencer and JACK, each listed where it is available.
#pragma once

#include <memory>

#include "platform/midi/midi_services.h"

std::unique_ptr<MidiServices> CreateRtMidiServices();
