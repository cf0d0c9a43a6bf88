/*
 * Builds the advice shown after a MIDI device error from the global name lists and chosen indices,
 * as they stand at the call. DeviceErrorNote picks the case and fills in the facts; the
 * DeviceChoiceWords passed in supplies the front end's wording, through a function pointer given
 * "in" or "out".
 */
#include "settings/device_notes.h"

#include <vector>

#include "platform/midi/midi_services.h"
#include "settings/device_selection.h"

namespace {

std::string DeviceList(const std::vector<std::string>& names) {
  std::string list;
  // Names "A" and "B" give: 0 "A", 1 "B".
  for (size_t i = 0; i < names.size(); ++i)
    list += (i ? ", " : "") + std::to_string(i) + " \"" + names[i] + "\"";
  return list;
}

std::string ChooseOnCommandLine(const char* option) {
  return std::string("give --") + option + " DEV, or store a choice with tamblo devices --choose-" +
         option + " DEV";
}

// The parameter stays, unused, to match the chooseOne pointer type.
std::string ChooseInDialog(const char* /*option*/) {
  return "choose one in Transfer, MIDI Settings...";
}

}  // namespace

const DeviceChoiceWords kCommandLineDeviceWords = {
    ChooseOnCommandLine,
    " (see tamblo devices); --simulator runs against the built-in simulated sampler."};
const DeviceChoiceWords kDialogDeviceWords = {
    ChooseInDialog,
    "; connect one and choose it in Transfer, MIDI Settings..., or start the program with "
    "--simulator to use the built-in simulated sampler."};

std::string NoDeviceNote(const DeviceChoiceWords& words) {
  return std::string("no MIDI input or output device was found") + words.whenNone;
}

// An identifier out of range: which device was asked for, the ones there are and how to choose
// one, or that there are none. The output device is opened first, so it is spoken of first.
std::string DeviceErrorNote(uint32_t midiCode, const DeviceChoiceWords& words) {
  if (midiCode != static_cast<uint32_t>(MIDI_ERR_BADDEVICEID))
    return "";
  // EnumerateMidiDevices fills both lists or neither, so one empty list is enough to tell.
  if (g_midiInNames.empty() || g_midiOutNames.empty())
    return NoDeviceNote(words);
  struct Kind {
    const char* name;
    const char* option;
    const std::vector<std::string>& names;
    int16_t index;
  };
  for (const Kind& kind : {Kind{"output", "out", g_midiOutNames, g_nMidiOutDev},
                           Kind{"input", "in", g_midiInNames, g_nMidiInDev}}) {
    // Null for a negative index or one past the end: index 1 with a single device gets reported.
    if (DeviceNameAt(kind.names, kind.index))
      continue;
    return std::string("there is no MIDI ") + kind.name + " device " + std::to_string(kind.index) +
           "; the " + kind.name + " devices are " + DeviceList(kind.names) + ": " +
           words.chooseOne(kind.option);
  }
  // Both indices name listed devices, so the lists cannot explain the error.
  return "";
}
