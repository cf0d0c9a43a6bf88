// The device rules of every front end's start-up: a lone device of a kind is used when nothing
// is stored for it, over a fake device list and an in-memory profile.
#include "settings/device_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "settings/device_selection.h"
#include "tests/settings/fake_device_list.h"

namespace {

using Names = std::vector<std::string>;
using Entries = std::map<std::string, std::string>;

// Checks which MIDI devices are chosen at start-up from the devices present and the stored profile
// entries. ChooseMidiDevicesAtStartup gets a fake device list and a profile, while UseLoneDevices
// gets a profile alone and works on the global name lists. Both leave their choice in the global
// indices, which therefore have to be set to 1 before a case and put back after the test. The
// profile is filled before the call, and the tests that look at its writes expect none.
TEST(ChooseMidiDevicesAtStartup, ALoneDeviceIsUsedWhereNothingIsStored) {
  struct Case {
    const char* name;
    Names in, out;
    Entries stored;
    int16_t status, inDev, outDev;
  };
  // A lone device has index 0, so a change from 1 to 0 shows that the rule was applied. With no
  // output the status is 1 and even the lone input is left at 1. A stored 5 is kept although there
  // is one output.
  const Case cases[] = {
      {"OneOfEach", {"FZ-1 Simulator"}, {"FZ-1 Simulator"}, {}, 0, 0, 0},
      {"TwoInputsKeepTheInitialOne", {"A", "B"}, {"X"}, {}, 0, 1, 0},
      {"StoredInputIsKept", {"A"}, {"X"}, {{kProfileMidiInDev, "1"}}, 0, 1, 0},
      {"StoredZeroCountsAsStored", {"A", "B"}, {"X"}, {{kProfileMidiOutDev, "0"}}, 0, 1, 0},
      {"StoredIndexOfAGoneDeviceIsKept", {"A"}, {"X"}, {{kProfileMidiOutDev, "5"}}, 0, 0, 5},
      {"NoOutputLeavesBothAlone", {"A"}, {}, {}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_midiInNames.clear();
    g_midiOutNames.clear();
    // Index 1 is the starting value that remains when neither a stored entry nor a lone device
    // decides.
    g_nMidiInDev = g_nMidiOutDev = 1;
    FakeDeviceList devices(c.in, c.out);
    MemoryProfile profile;
    for (const auto& [entry, value] : c.stored)
      profile.Set(kProfileSection, entry, value);
    EXPECT_EQ(static_cast<int16_t>(ChooseMidiDevicesAtStartup(&devices, &profile)), c.status);
    EXPECT_EQ(g_nMidiInDev, c.inDev);
    EXPECT_EQ(g_nMidiOutDev, c.outDev);
    // The rule chooses for this run; only the dialog's OK stores a choice.
    EXPECT_TRUE(profile.Writes().empty());
  }
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = g_nMidiOutDev = 1;
}

// A stored entry that cannot be used as it stands is said once, with what it holds and the
// device used instead; one that can is said nothing of.
TEST(ChooseMidiDevicesAtStartup, SaysEachStoredEntryItCannotUseAndWhatItUsesInstead) {
  struct Case {
    const char* name;
    Names in;
    Entries stored;
    int16_t inDev;
    std::vector<std::string> notes;
  };
  // Two outputs, so the lone-device rule cannot apply to them and the notes expected below concern
  // the input.
  const Names out = {"X", "Y"};
  // An unusable index counts as not stored: "abc" gives the lone device 0, but with several
  // devices the initial 1 stays. "2x" is refused whole and not read as 2, though a device 2
  // exists. A missing name falls back on the index, and when both entries are unusable the index
  // note comes first. The stored output -1 draws no note, as it is a number within the sixteen-bit
  // range.
  const Case cases[] = {
      {"PastSixteenBits",
       {"A", "B"},
       {{kProfileMidiInDev, "65536"}},
       1,
       {"the profile's MIDIINDEV=65536 is no device index (-32768 to 32767): MIDI input device 1 "
        "\"B\" is used instead."}},
      {"PastSixtyFourBits",
       {"A", "B"},
       {{kProfileMidiInDev, "99999999999999999999"}},
       1,
       {"the profile's MIDIINDEV=99999999999999999999 is no device index (-32768 to 32767): MIDI "
        "input device 1 \"B\" is used instead."}},
      // Not a stored choice, so the lone device is used.
      {"NotANumberBesideALoneDevice",
       {"A"},
       {{kProfileMidiInDev, "abc"}},
       0,
       {"the profile's MIDIINDEV=abc is not a number: MIDI input device 0 \"A\" is used "
        "instead."}},
      {"ANumberWithMoreAfterIt",
       {"A", "B", "C"},
       {{kProfileMidiInDev, "2x"}},
       1,
       {"the profile's MIDIINDEV=2x is not a number: MIDI input device 1 \"B\" is used "
        "instead."}},
      {"ANameThatIsGone",
       {"A", "B"},
       {{kProfileMidiInDev, "0"}, {kProfileMidiInName, "USB MIDI"}},
       0,
       {"the profile's MIDIINNAME=USB MIDI names no device that is there: MIDI input device 0 "
        "\"A\", by its stored index, is used instead."}},
      {"ANameThatIsGoneBesideAnIndexThatIsNoNumber",
       {"A", "B"},
       {{kProfileMidiInDev, "abc"}, {kProfileMidiInName, "USB MIDI"}},
       1,
       {"the profile's MIDIINDEV=abc is not a number: MIDI input device 1 \"B\" is used instead.",
        "the profile's MIDIINNAME=USB MIDI names no device that is there: MIDI input device 1 "
        "\"B\" is used instead."}},
      {"BlanksAndSignsAreNumbers",
       {"A", "B", "C"},
       {{kProfileMidiInDev, " +2 "}, {kProfileMidiOutDev, "-1"}},
       2,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_midiInNames.clear();
    g_midiOutNames.clear();
    g_nMidiInDev = g_nMidiOutDev = 1;
    FakeDeviceList devices(c.in, out);
    MemoryProfile profile;
    for (const auto& [entry, value] : c.stored)
      profile.Set(kProfileSection, entry, value);
    std::vector<std::string> notes;
    // Unusable entries do not change the status: the call still reports that the devices were
    // listed.
    EXPECT_EQ(ChooseMidiDevicesAtStartup(&devices, &profile, &notes), kDevicesListed);
    EXPECT_EQ(g_nMidiInDev, c.inDev);
    EXPECT_EQ(notes, c.notes);
  }
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = g_nMidiOutDev = 1;
}

TEST(UseLoneDevices, ALoneDeviceIsUsedUnlessAChoiceIsStored) {
  struct Case {
    const char* name;
    size_t ins, outs;
    const char* storedIn;  // the profile's MIDIINDEV, or null
    int16_t in, out;       // the indices afterwards; both start at 1
  };
  // UseLoneDevices does not load the stored value: with "0" stored the input index stays at 1. A
  // stored input holds back the input alone, so in that case the lone output still moves to 0.
  const Case cases[] = {
      {"OneOfEach", 1, 1, nullptr, 0, 0}, {"TwoInputs", 2, 1, nullptr, 1, 0},
      {"StoredInput", 1, 1, "1", 1, 0},   {"StoredZeroCountsAsStored", 3, 1, "0", 1, 0},
      {"NoDevices", 0, 0, nullptr, 1, 1},
  };
  // Unlike the tests above, this one saves the globals and puts back what it found.
  const auto savedIn = g_midiInNames, savedOut = g_midiOutNames;
  const int16_t inBefore = g_nMidiInDev, outBefore = g_nMidiOutDev;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryProfile profile;
    // A null leaves the entry out of the profile altogether, which differs from storing "0".
    if (c.storedIn)
      profile.Set(kProfileSection, kProfileMidiInDev, c.storedIn);
    // Fills the list with equal names, since the number of devices is what decides here.
    g_midiInNames.assign(c.ins, "In");
    g_midiOutNames.assign(c.outs, "Out");
    g_nMidiInDev = g_nMidiOutDev = 1;
    UseLoneDevices(&profile);
    EXPECT_EQ(g_nMidiInDev, c.in);
    EXPECT_EQ(g_nMidiOutDev, c.out);
    EXPECT_TRUE(profile.Writes().empty());
  }
  // Puts back the saved indices and lists, so later tests see the selection as it was before.
  g_nMidiInDev = inBefore;
  g_nMidiOutDev = outBefore;
  g_midiInNames = savedIn;
  g_midiOutNames = savedOut;
}

}  // namespace
