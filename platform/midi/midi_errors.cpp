#include <cstring>

#include "platform/midi/midi_services.h"

namespace {

MidiResult CopyText(MidiResult code, char* text, uint32_t size) {
  if (!text || size == 0)
    return MIDI_ERR_INVALPARAM;
  std::strncpy(text, MidiResultText(code), size - 1);
  text[size - 1] = '\0';
  return MIDI_NOERROR;
}

}  // namespace

const char* MidiResultText(MidiResult code) {
  switch (code) {
    case MIDI_NOERROR:
      return "The command was carried out.";
    case MIDI_ERR_ERROR:
      return "An unspecified MIDI error occurred.";
    case MIDI_ERR_BADDEVICEID:
      return "The MIDI device identifier is out of range.";
    case MIDI_ERR_NOTENABLED:
      return "The MIDI driver failed to enable.";
    case MIDI_ERR_ALLOCATED:
      return "The MIDI device is already in use by another program.";
    case MIDI_ERR_INVALHANDLE:
      return "The MIDI device is not open.";
    case MIDI_ERR_NODRIVER:
      return "No MIDI service is available (no ALSA sequencer or JACK server).";
    case MIDI_ERR_NOMEM:
      return "Not enough memory for the MIDI device.";
    case MIDI_ERR_INVALPARAM:
      return "An invalid parameter was passed to the MIDI service.";
    case MIDI_ERR_UNPREPARED:
      return "The MIDI buffer header has not been prepared.";
    case MIDI_ERR_STILLPLAYING:
      return "MIDI buffers are still in the queue.";
    case MIDI_ERR_NOTREADY:
      return "The MIDI device is busy; wait and try again.";
    case MIDI_ERR_GONE:
      return "The MIDI device is no longer there; check the connection.";
    case MIDI_ERR_SENDFAILED:
      return "The MIDI message could not be sent.";
    default:
      return "An unknown MIDI error occurred.";
  }
}

MidiResult MidiServices::InGetErrorText(MidiResult code, char* text, uint32_t size) {
  return CopyText(code, text, size);
}

MidiResult MidiServices::OutGetErrorText(MidiResult code, char* text, uint32_t size) {
  return CopyText(code, text, size);
}
