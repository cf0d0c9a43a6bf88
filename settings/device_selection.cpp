#include "settings/device_selection.h"

#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"

std::vector<std::string> g_midiInNames;
std::vector<std::string> g_midiOutNames;

namespace {

using NameQuery = MidiResult (MidiServices::*)(uint32_t, std::string&);

// Cuts at a character boundary, so a UTF-8 name never ends in half a character.
std::string LimitName(std::string name) {
  if (name.size() <= kMaxDeviceNameLength)
    return name;
  size_t end = kMaxDeviceNameLength;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;
  name.resize(end);
  return name;
}

// Fills `names` and lets the highest-numbered device whose name holds "Ext" become the default.
void ListDevices(MidiServices& services, NameQuery query, uint32_t count,
                 std::vector<std::string>& names, int16_t& index) {
  names.assign(count, std::string());
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    if ((services.*query)(i, name) != MIDI_NOERROR)
      name = "MIDI device " + std::to_string(i);
    names[i] = LimitName(std::move(name));
    if (names[i].find("Ext") != std::string::npos)
      index = static_cast<int16_t>(i);
  }
}

// Device indices move when interfaces are plugged in another order: when the stored index no
// longer names the stored device but exactly one other device carries its name, that one is meant.
void FollowStoredName(const std::vector<std::string>& names, const std::string& storedName,
                      int16_t& index) {
  if (storedName.empty())
    return;
  const std::string* current = DeviceNameAt(names, index);
  if (current && *current == storedName)
    return;
  int found = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != storedName)
      continue;
    if (found >= 0)
      return;
    found = static_cast<int>(i);
  }
  if (found >= 0)
    index = static_cast<int16_t>(found);
}

// Of several devices with the same name the highest index wins; no match leaves the index.
void MatchChosenName(const std::vector<std::string>& names, const std::string& chosen,
                     int16_t& index) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == chosen)
      index = static_cast<int16_t>(i);
}

std::string NameOrEmpty(const std::vector<std::string>& names, int16_t index) {
  const std::string* name = DeviceNameAt(names, index);
  return name ? *name : std::string();
}

}  // namespace

const std::string* DeviceNameAt(const std::vector<std::string>& names, int16_t index) {
  if (index < 0 || static_cast<size_t>(index) >= names.size())
    return nullptr;
  return &names[static_cast<size_t>(index)];
}

int16_t EnumerateMidiDevices(MidiServices* services, Profile* stored) {
  if (!services)
    return 1;
  const uint32_t nIn = services->InGetNumDevs();
  const uint32_t nOut = services->OutGetNumDevs();
  if (nIn == 0 || nOut == 0)
    return 1;

  if (!stored)
    return 1;
  Profile& profile = *stored;

  ListDevices(*services, &MidiServices::InGetDevName, nIn, g_midiInNames, g_nMidiInDev);
  ListDevices(*services, &MidiServices::OutGetDevName, nOut, g_midiOutNames, g_nMidiOutDev);

  g_nMidiOutDev = static_cast<int16_t>(
      profile.GetProfileInt(kProfileSection, kProfileMidiOutDev, g_nMidiOutDev));
  g_nMidiInDev =
      static_cast<int16_t>(profile.GetProfileInt(kProfileSection, kProfileMidiInDev, g_nMidiInDev));
  FollowStoredName(g_midiOutNames,
                   profile.GetProfileString(kProfileSection, kProfileMidiOutName, ""),
                   g_nMidiOutDev);
  FollowStoredName(g_midiInNames, profile.GetProfileString(kProfileSection, kProfileMidiInName, ""),
                   g_nMidiInDev);
  return 0;
}

bool ApplyMidiSettings(Profile* profile, const std::string& strMidiIn,
                       const std::string& strMidiOut) {
  MatchChosenName(g_midiInNames, strMidiIn, g_nMidiInDev);
  MatchChosenName(g_midiOutNames, strMidiOut, g_nMidiOutDev);
  return StoreMidiChoice(profile);
}

bool StoreMidiChoice(Profile* profile) {
  if (!profile)
    return false;
  bool written = profile->WriteProfileInt(kProfileSection, kProfileMidiInDev, g_nMidiInDev);
  written &= profile->WriteProfileInt(kProfileSection, kProfileMidiOutDev, g_nMidiOutDev);
  // The names beside the indices let the next start-up find the devices again if they move.
  written &= profile->WriteProfileString(kProfileSection, kProfileMidiInName,
                                         NameOrEmpty(g_midiInNames, g_nMidiInDev));
  written &= profile->WriteProfileString(kProfileSection, kProfileMidiOutName,
                                         NameOrEmpty(g_midiOutNames, g_nMidiOutDev));
  return written;
}

namespace {
// Outside the 16 bits an index is kept in, so never a stored value.
constexpr int kNoStoredIndex = -100000;

bool HasStoredIndex(Profile* profile, const char* entry) {
  return profile &&
         profile->GetProfileInt(kProfileSection, entry, kNoStoredIndex) != kNoStoredIndex;
}
}  // namespace

bool HasStoredMidiInChoice(Profile* profile) {
  return HasStoredIndex(profile, kProfileMidiInDev);
}

bool HasStoredMidiOutChoice(Profile* profile) {
  return HasStoredIndex(profile, kProfileMidiOutDev);
}
