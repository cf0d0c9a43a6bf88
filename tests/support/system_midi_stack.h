// The MIDI stack over the system's ALSA and JACK ports, as the GUI builds it, for the tests and
// benchmarks that run over a real MIDI server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/midi/midi_services.h"
#include "platform/midi/system_midi_backends.h"
#include "session/midi_stack.h"

inline std::unique_ptr<MidiStack> SystemMidiStack() {
  MidiStackOptions options;
  options.systemBackend = CreateSystemMidiBackend();
  return MidiStack::Build(std::move(options));
}

// The index of the first device of that direction whose name holds `part`; -1 when none does.
inline int32_t DeviceIndexOf(MidiServices& services, bool input, const std::string& part) {
  const uint32_t count = input ? services.InGetNumDevs() : services.OutGetNumDevs();
  for (uint32_t id = 0; id < count; ++id) {
    std::string name;
    const MidiResult result =
        input ? services.InGetDevName(id, name) : services.OutGetDevName(id, name);
    if (result == MIDI_NOERROR && name.find(part) != std::string::npos)
      return static_cast<int32_t>(id);
  }
  return -1;
}
