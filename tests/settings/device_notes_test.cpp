// The line after a device error, from the device lists and the chosen indices, in the words of
// each front end.
#include "settings/device_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/midi/midi_services.h"
#include "settings/device_selection.h"

namespace {

using Names = std::vector<std::string>;

// Sets the global device names and chosen indices, then asks DeviceErrorNote for its text twice,
// once in command-line words and once in dialog words. The note depends on the error code as well
// as on those globals, so a case has to set them before the calls.
TEST(DeviceErrorNote, SaysWhichDevicesThereAreInEachFrontEndsWords) {
  struct Case {
    const char* name;
    Names in, out;
    int16_t inDev, outDev;
    MidiResult code;
    std::string commandLine, dialog;
  };
  // In the first case both indices are out of range, 3 with one input and 4 with two outputs, and
  // the note names just the output. The last case has the same empty lists as NoDevicesAtAll; its
  // different error code alone silences the note.
  const Case cases[] = {
      {"OutputOutOfRangeIsToldFirst",
       {"A"},
       {"X", "Y"},
       3,
       4,
       MIDI_ERR_BADDEVICEID,
       "there is no MIDI output device 4; the output devices are 0 \"X\", 1 \"Y\": give --out "
       "DEV, or store a choice with tamblo devices --choose-out DEV",
       "there is no MIDI output device 4; the output devices are 0 \"X\", 1 \"Y\": choose one in "
       "Transfer, MIDI Settings..."},
      {"InputOutOfRange",
       {"A"},
       {"X"},
       -1,
       0,
       MIDI_ERR_BADDEVICEID,
       "there is no MIDI input device -1; the input devices are 0 \"A\": give --in DEV, or "
       "store a choice with tamblo devices --choose-in DEV",
       "there is no MIDI input device -1; the input devices are 0 \"A\": choose one in "
       "Transfer, MIDI Settings..."},
      {"NoDevicesAtAll",
       {},
       {},
       1,
       1,
       MIDI_ERR_BADDEVICEID,
       "no MIDI input or output device was found (see tamblo devices); --simulator runs "
       "against the built-in simulated sampler.",
       "no MIDI input or output device was found; connect one and choose it in Transfer, MIDI "
       "Settings..., or start the program with --simulator to use the built-in simulated "
       "sampler."},
      {"BothThereSaysNothing", {"A"}, {"X"}, 0, 0, MIDI_ERR_BADDEVICEID, "", ""},
      {"AnotherErrorSaysNothing", {}, {}, 1, 1, MIDI_ERR_NOMEM, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_midiInNames = c.in;
    g_midiOutNames = c.out;
    g_nMidiInDev = c.inDev;
    g_nMidiOutDev = c.outDev;
    EXPECT_EQ(DeviceErrorNote(static_cast<uint32_t>(c.code), kCommandLineDeviceWords),
              c.commandLine);
    EXPECT_EQ(DeviceErrorNote(static_cast<uint32_t>(c.code), kDialogDeviceWords), c.dialog);
  }
  // The globals outlive this test, so they go back to empty lists and index 1 for whatever runs
  // next in the process.
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = g_nMidiOutDev = 1;
}

}  // namespace
