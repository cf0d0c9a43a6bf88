// The rules every front end applies to the device choice when it starts: the lists and the
// indices as the profile and the names give them, then a lone device of a kind used when nothing
// is stored for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/device_selection.h"

class MidiServices;
class Profile;

// EnumerateMidiDevices, then UseLoneDevices once the lists have been filled. Returns what
// EnumerateMidiDevices returned. Into `notes`, when given: a line for each stored entry that
// could not be used as it stands, with the device used instead.
DeviceListStatus ChooseMidiDevicesAtStartup(MidiServices* services, Profile* profile,
                                            std::vector<std::string>* notes = nullptr);

// With no choice stored in `profile`, a kind of device of which there is just one uses that one
// (the index would otherwise stay at 1, past the end of the list, and the first transfer would
// fail).
void UseLoneDevices(Profile* profile);
