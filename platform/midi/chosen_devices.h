// The indices of the chosen MIDI input and output devices, used as the system's device ids. The
// device selection sets them; a front end copies them into a transfer's context, from which the
// MIDI port opens its devices.
#pragma once

#include <cstdint>

// Both 1 until chosen.
extern int16_t g_nMidiInDev;
extern int16_t g_nMidiOutDev;
