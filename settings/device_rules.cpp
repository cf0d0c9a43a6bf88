#include "settings/device_rules.h"

#include "settings/device_selection.h"

namespace {

// "MIDI input device 2 "USB MIDI"", the name left out when there is no such device.
std::string DeviceUsed(bool input) {
  const int16_t index = input ? g_nMidiInDev : g_nMidiOutDev;
  const std::string* name = DeviceNameAt(input ? g_midiInNames : g_midiOutNames, index);
  return std::string("MIDI ") + (input ? "input" : "output") + " device " + std::to_string(index) +
         (name ? " \"" + *name + "\"" : "");
}

// Said once the choice is final: what the entry holds, and the device used instead.
std::string NoteOf(const StoredEntryProblem& problem) {
  const std::string stored = "the profile's " + problem.entry + "=" + problem.value;
  switch (problem.kind) {
    case StoredEntryProblem::Kind::kOutOfRange:
      return stored + " is no device index (-32768 to 32767): " + DeviceUsed(problem.input) +
             " is used instead.";
    case StoredEntryProblem::Kind::kNotANumber:
      return stored + " is not a number: " + DeviceUsed(problem.input) + " is used instead.";
    case StoredEntryProblem::Kind::kNameGone:
      break;
  }
  return stored + " names no device that is there: " + DeviceUsed(problem.input) +
         (problem.byStoredIndex ? ", by its stored index," : "") + " is used instead.";
}

}  // namespace

DeviceListStatus ChooseMidiDevicesAtStartup(MidiServices* services, Profile* profile,
                                            std::vector<std::string>* notes) {
  std::vector<StoredEntryProblem> problems;
  const DeviceListStatus status = EnumerateMidiDevices(services, profile, &problems);
  // A failed listing leaves the lists as they were; they then say nothing about this start.
  if (status == kDevicesListed)
    UseLoneDevices(profile);
  if (notes) {
    for (const StoredEntryProblem& problem : problems)
      notes->push_back(NoteOf(problem));
  }
  return status;
}

void UseLoneDevices(Profile* profile) {
  if (g_midiInNames.size() == 1 && !HasStoredMidiInChoice(profile))
    g_nMidiInDev = 0;
  if (g_midiOutNames.size() == 1 && !HasStoredMidiOutChoice(profile))
    g_nMidiOutDev = 0;
}
