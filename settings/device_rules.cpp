#include "settings/device_rules.h"

#include "settings/device_selection.h"

int16_t ChooseMidiDevicesAtStartup() {
  const int16_t status = EnumerateMidiDevices();
  // A failed listing leaves the lists as they were; they then say nothing about this start.
  if (status == 0)
    UseLoneDevices();
  return status;
}

void UseLoneDevices() {
  if (g_midiInNames.size() == 1 && !HasStoredMidiInChoice())
    g_nMidiInDev = 0;
  if (g_midiOutNames.size() == 1 && !HasStoredMidiOutChoice())
    g_nMidiOutDev = 0;
}
