// The line that follows a MIDI device's error text when the device lists can say more than the
// system's text: which device was asked for and which there are, or that there are none. Each
// front end gives its own words for how a device is chosen.
#pragma once

#include <cstdint>
#include <string>

// How a front end lets the user choose a device.
struct DeviceChoiceWords {
  // What follows the list of the devices of a kind: "give --out DEV, ...". Given "in" or "out".
  std::string (*chooseOne)(const char* option);
  // What follows "no MIDI input or output device was found".
  const char* whenNone;
};
// The command line's options and the GUI's dialog.
extern const DeviceChoiceWords kCommandLineDeviceWords;
extern const DeviceChoiceWords kDialogDeviceWords;

// "no MIDI input or output device was found" and the front end's words.
std::string NoDeviceNote(const DeviceChoiceWords& words);

// For a device error with result code `midiCode`: the note, from the device lists and the chosen
// indices (g_midiInNames, g_nMidiInDev and their output twins); empty when they say nothing more.
std::string DeviceErrorNote(uint32_t midiCode, const DeviceChoiceWords& words);
