// The MIDI stack over the system's ALSA and JACK ports, as the GUI builds it, for the tests and
// benchmarks that run over a real MIDI server.
#pragma once

#include <memory>
#include <utility>

#include "platform/midi/system_midi_backends.h"
#include "session/midi_stack.h"

inline std::unique_ptr<MidiStack> SystemMidiStack() {
  MidiStackOptions options;
  options.systemBackend = CreateSystemMidiBackend();
  return MidiStack::Build(std::move(options));
}
