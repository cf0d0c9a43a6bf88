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

// A stored entry that could not be used as it stands, for the front end to say once.
struct StoredEntryProblem {
  enum class Kind {
    kOutOfRange,  // a number that does not fit a 16-bit device index: the default is used
    kNotANumber,  // the default is used
    kNameGone,    // no device of the stored name is there
  };
  Kind kind = Kind::kNotANumber;
  bool input = true;           // of the input device's entries (else of the output device's)
  std::string entry;           // "MIDIINDEV"
  std::string value;           // as it is stored
  bool byStoredIndex = false;  // kNameGone: the stored index is used in its place
};

// What EnumerateMidiDevices gives: kDevicesListed (0) when input and output devices both exist and
// the lists have been built, kDevicesMissing (1) otherwise.
enum class [[nodiscard]] DeviceListStatus : int16_t{kDevicesListed = 0, kDevicesMissing = 1};
using enum DeviceListStatus;
static_assert(static_cast<int16_t>(kDevicesListed) == 0 &&
              static_cast<int16_t>(kDevicesMissing) == 1);

// Fills both lists from `services` and chooses the indices from the device names and `profile`.
// kDevicesMissing, with nothing changed, also when either is null. A stored index that is not a
// number or does not fit 16 bits is not used (the default stays); each such entry, and a stored
// name that no device has, is put in `problems` when given.
DeviceListStatus EnumerateMidiDevices(MidiServices* services, Profile* profile,
                                      std::vector<StoredEntryProblem>* problems = nullptr);

// What the "MIDI Drivers" dialog's OK does: matches the chosen texts against the lists, sets the
// indices and writes the profile entries. False when `profile` is null or an entry could not be
// written.
bool ApplyMidiSettings(Profile* profile, const std::string& strMidiIn,
                       const std::string& strMidiOut);

// Writes the profile entries for the indices as they stand, as the dialog's OK writes them. False
// when there is no profile or it refused an entry.
bool StoreMidiChoice(Profile* profile);

// True when `profile` holds a usable choice of input (output) device.
bool HasStoredMidiInChoice(Profile* profile);
bool HasStoredMidiOutChoice(Profile* profile);

// The name of device `index` in `names`, or null when the index lies outside the list.
const std::string* DeviceNameAt(const std::vector<std::string>& names, int16_t index);
