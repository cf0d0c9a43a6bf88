// Picks the device that --in or --out names for one run: by its index, or by a part of its name
// that only one device carries. The command line and the GUI both take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True with the device's index in `index`; false with a message for the user in `error`.
// `kind` is "input" or "output". A name that equals one device's name exactly wins over parts of
// other names; otherwise the part is looked for without regard to case. `family` names the kind
// of device in the messages ("audio" for the audio outputs).
bool ChooseDevice(const std::vector<std::string>& names, const std::string& wanted,
                  const char* kind, int16_t& index, std::string& error,
                  const char* family = "MIDI");

// --in and --out for this run, over the lists and the indices the start-up rules left
// (settings/device_rules.h): each one given sets g_nMidiInDev or g_nMidiOutDev and stores
// nothing. False with the message for the user in `error` when one names no single device.
bool ChooseDevicesForRun(const std::string& in, const std::string& out, std::string& error);
