// The indices of the chosen MIDI input and output devices, used as the system's device ids. The
// device selection sets them; the MIDI port reads them when it opens its devices.
#pragma once

#include <cstdint>

#include "platform/install_guard.h"

// Both 1 until chosen.
extern int16_t g_nMidiInDev;
extern int16_t g_nMidiOutDev;

struct ChosenMidiDevices {
  int16_t in;
  int16_t out;
};

struct ChosenMidiDevicesSlot {
  using Value = ChosenMidiDevices;
  static Value Installed() { return {g_nMidiInDev, g_nMidiOutDev}; }
  static void Install(const Value& chosen) {
    g_nMidiInDev = chosen.in;
    g_nMidiOutDev = chosen.out;
  }
};
// Chooses devices for the life of the object and puts back the choice before.
using ScopedChosenMidiDevices = InstallGuard<ChosenMidiDevicesSlot>;
