// The time limits of the MIDI link: how long a receive buffer is awaited and the pause before a
// header is sent. Tests that run on a real clock shorten them; the program keeps the defaults.
#pragma once

#include <cstdint>

#include "platform/install_guard.h"

struct MidiTiming {
  uint64_t receiveTimeoutMs = 30000;
  uint64_t headerPauseMs = 1000;
};

const MidiTiming& CurrentMidiTiming();
void SetMidiTiming(const MidiTiming& timing);

struct MidiTimingSlot {
  using Value = MidiTiming;
  static Value Installed() { return CurrentMidiTiming(); }
  static void Install(const Value& timing) { SetMidiTiming(timing); }
};
// Sets the timing for the life of the object and puts back the one before.
using ScopedMidiTiming = InstallGuard<MidiTimingSlot>;
