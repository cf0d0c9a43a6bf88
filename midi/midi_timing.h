// The time limits of the MIDI link: how long a receive buffer is awaited and the pause before a
// header is sent. Tests that run on a real clock shorten them; the program keeps the defaults.
#pragma once

#include <cstdint>

struct MidiTiming {
  uint64_t receiveTimeoutMs = 30000;
  uint64_t headerPauseMs = 1000;
};

const MidiTiming& CurrentMidiTiming();
void SetMidiTiming(const MidiTiming& timing);

// Sets the timing for the life of the object and puts back the one before.
class ScopedMidiTiming {
 public:
  explicit ScopedMidiTiming(const MidiTiming& timing) : m_previous(CurrentMidiTiming()) {
    SetMidiTiming(timing);
  }
  ~ScopedMidiTiming() { SetMidiTiming(m_previous); }
  ScopedMidiTiming(const ScopedMidiTiming&) = delete;
  ScopedMidiTiming& operator=(const ScopedMidiTiming&) = delete;

 private:
  MidiTiming m_previous;
};
