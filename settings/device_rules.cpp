#include "settings/device_rules.h"

#include "settings/device_selection.h"

int16_t ChooseMidiDevicesAtStartup(MidiServices* services, Profile* profile) {
  const int16_t status = EnumerateMidiDevices(services, profile);
  // A failed listing leaves the lists as they were; they then say nothing about this start.
  if (status == 0)
    UseLoneDevices(profile);
  return status;
}

void UseLoneDevices(Profile* profile) {
  if (g_midiInNames.size() == 1 && !HasStoredMidiInChoice(profile))
    g_nMidiInDev = 0;
  if (g_midiOutNames.size() == 1 && !HasStoredMidiOutChoice(profile))
    g_nMidiOutDev = 0;
}
