#include "settings/device_selection.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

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
// False when no device carries the name: the stored index then stands for a device it may not be.
bool FollowStoredName(const std::vector<std::string>& names, const std::string& storedName,
                      int16_t& index) {
  if (storedName.empty())
    return true;
  const std::string* current = DeviceNameAt(names, index);
  if (current && *current == storedName)
    return true;
  int found = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != storedName)
      continue;
    if (found >= 0)
      return true;
    found = static_cast<int>(i);
  }
  if (found >= 0)
    index = static_cast<int16_t>(found);
  return found >= 0;
}

// A value no stored entry can hold: values cannot hold a line break.
constexpr const char* kAbsent = "\n";

enum class StoredIndex { kAbsent, kUsable, kOutOfRange, kNotANumber };

// The stored text of an index entry, read as a whole: blanks around it, an optional sign and
// digits, in the 16 bits a device index is kept in.
StoredIndex ReadStoredIndex(Profile& profile, const char* entry, std::string& text,
                            int16_t& index) {
  text = profile.GetProfileString(kProfileSection, entry, kAbsent);
  if (text == kAbsent)
    return StoredIndex::kAbsent;
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  if (first < last && *first == '+')
    ++first;
  long long value = 0;
  const auto [stop, error] = std::from_chars(first, last, value);
  if (first == last || stop != last ||
      (error != std::errc() && error != std::errc::result_out_of_range))
    return StoredIndex::kNotANumber;
  if (error == std::errc::result_out_of_range || value < std::numeric_limits<int16_t>::min() ||
      value > std::numeric_limits<int16_t>::max())
    return StoredIndex::kOutOfRange;
  index = static_cast<int16_t>(value);
  return StoredIndex::kUsable;
}

// Sets `index` from the stored entry when it can be used (true); says in `problems` why not
// otherwise.
bool UseStoredIndex(Profile& profile, const char* entry, bool input, int16_t& index,
                    std::vector<StoredEntryProblem>* problems) {
  std::string text;
  const StoredIndex stored = ReadStoredIndex(profile, entry, text, index);
  if (problems && (stored == StoredIndex::kOutOfRange || stored == StoredIndex::kNotANumber))
    problems->push_back({stored == StoredIndex::kOutOfRange ? StoredEntryProblem::Kind::kOutOfRange
                                                            : StoredEntryProblem::Kind::kNotANumber,
                         input, entry, text});
  return stored == StoredIndex::kUsable;
}

void UseStoredName(Profile& profile, const std::vector<std::string>& names, const char* entry,
                   bool input, bool indexStored, int16_t& index,
                   std::vector<StoredEntryProblem>* problems) {
  const std::string name = profile.GetProfileString(kProfileSection, entry, "");
  if (!FollowStoredName(names, name, index) && problems)
    problems->push_back({StoredEntryProblem::Kind::kNameGone, input, entry, name, indexStored});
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

DeviceListStatus EnumerateMidiDevices(MidiServices* services, Profile* stored,
                                      std::vector<StoredEntryProblem>* problems) {
  if (!services)
    return kDevicesMissing;
  const uint32_t nIn = services->InGetNumDevs();
  const uint32_t nOut = services->OutGetNumDevs();
  if (nIn == 0 || nOut == 0)
    return kDevicesMissing;

  if (!stored)
    return kDevicesMissing;
  Profile& profile = *stored;

  ListDevices(*services, &MidiServices::InGetDevName, nIn, g_midiInNames, g_nMidiInDev);
  ListDevices(*services, &MidiServices::OutGetDevName, nOut, g_midiOutNames, g_nMidiOutDev);

  // Read as text and judged here: a number that does not fit the 16 bits of an index would
  // otherwise wrap to another device's, and a text that is no number would pass for the default.
  const bool outStored =
      UseStoredIndex(profile, kProfileMidiOutDev, false, g_nMidiOutDev, problems);
  const bool inStored = UseStoredIndex(profile, kProfileMidiInDev, true, g_nMidiInDev, problems);
  UseStoredName(profile, g_midiOutNames, kProfileMidiOutName, false, outStored, g_nMidiOutDev,
                problems);
  UseStoredName(profile, g_midiInNames, kProfileMidiInName, true, inStored, g_nMidiInDev, problems);
  return kDevicesListed;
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
bool HasStoredIndex(Profile* profile, const char* entry) {
  std::string text;
  int16_t index = 0;
  return profile && ReadStoredIndex(*profile, entry, text, index) == StoredIndex::kUsable;
}
}  // namespace

bool HasStoredMidiInChoice(Profile* profile) {
  return HasStoredIndex(profile, kProfileMidiInDev);
}

bool HasStoredMidiOutChoice(Profile* profile) {
  return HasStoredIndex(profile, kProfileMidiOutDev);
}
