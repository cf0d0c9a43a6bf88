#include "settings/device_selection.h"

std::vector<std::string> g_midiInNames;
std::vector<std::string> g_midiOutNames;
int16_t g_nMidiInDev = 1;
int16_t g_nMidiOutDev = 1;

int16_t EnumerateMidiDevices() {
  return 1;
}

void ApplyMidiSettings(const std::string&, const std::string&) {}
