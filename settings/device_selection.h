// The chosen MIDI input and output devices: the two device-name lists, the two indices, how they
// are chosen at start-up and what the "MIDI Drivers" dialog's OK does with its choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/chosen_devices.h"

class MidiServices;
class Profile;

// Element i is the name of MIDI input (output) device i.
extern std::vector<std::string> g_midiInNames;
extern std::vector<std::string> g_midiOutNames;
// g_nMidiInDev and g_nMidiOutDev, the indices of the chosen devices, live below the MIDI port.

// Profile section and entries.
inline constexpr const char* kProfileSection = "TAMBLO";
inline constexpr const char* kProfileMidiInDev = "MIDIINDEV";
inline constexpr const char* kProfileMidiOutDev = "MIDIOUTDEV";
inline constexpr const char* kProfileMidiInName = "MIDIINNAME";
inline constexpr const char* kProfileMidiOutName = "MIDIOUTNAME";

// The longest device name kept; longer names are cut to this many bytes.
inline constexpr size_t kMaxDeviceNameLength = 31;

// Fills both lists from `services` and chooses the indices from the device names and `profile`.
// 0 when input and output devices both exist, 1 otherwise; also 1, with nothing changed, when
// either is null.
int16_t EnumerateMidiDevices(MidiServices* services, Profile* profile);

// What the "MIDI Drivers" dialog's OK does: matches the chosen texts against the lists, sets the
// indices and writes the profile entries. False when `profile` is null or an entry could not be
// written.
bool ApplyMidiSettings(Profile* profile, const std::string& strMidiIn,
                       const std::string& strMidiOut);

// Writes the profile entries for the indices as they stand, as the dialog's OK writes them. False
// when there is no profile or it refused an entry.
bool StoreMidiChoice(Profile* profile);

// True when `profile` holds a choice of input (output) device.
bool HasStoredMidiInChoice(Profile* profile);
bool HasStoredMidiOutChoice(Profile* profile);

// The name of device `index` in `names`, or null when the index lies outside the list.
const std::string* DeviceNameAt(const std::vector<std::string>& names, int16_t index);
