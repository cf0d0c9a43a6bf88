// A transfer context for a test, made the way a front end makes one: the test's user interface,
// clock and cancel request, the MIDI services given (none by default) and the devices chosen now
// (g_nMidiInDev and g_nMidiOutDev).
#pragma once

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/midi/chosen_devices.h"
#include "platform/midi/midi_services.h"
#include "platform/ui/user_interface.h"
#include "transfer/transfer_context.h"

inline TransferContext TestContext(UserInterface& ui, Clock& clock, CancelRequest& cancel,
                                   MidiServices* midi = nullptr) {
  TransferContext context(ui, clock, cancel);
  context.midi = midi;
  context.midiInDev = g_nMidiInDev;
  context.midiOutDev = g_nMidiOutDev;
  return context;
}
