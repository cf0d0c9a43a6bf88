#include "midi/midi_timing.h"

namespace {
MidiTiming g_timing;
}

const MidiTiming& CurrentMidiTiming() {
  return g_timing;
}

void SetMidiTiming(const MidiTiming& timing) {
  g_timing = timing;
}
