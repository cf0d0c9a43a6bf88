#include "platform/midi/rtmidi_backend.h"

std::unique_ptr<MidiServices> CreateRtMidiServices() {
  return nullptr;
}
