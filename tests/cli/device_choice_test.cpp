// --in and --out: a device by index or by a part of its name that only it carries.
#include "cli/device_choice.h"

#include "platform/profile/profile.h"
#include "settings/device_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kNames = {"MPU-401",  "USB Keys", "USB Keys 2", "Ext In",
                                         "ext in B", "Twin",     "Twin"};

struct ChoiceCase {
  const char* wanted;
  int expected;           // the index, or -1 when refused
  const char* errorPart;  // a part of the message when refused
};

const ChoiceCase kCases[] = {
    {"0", 0, nullptr},
    {"6", 6, nullptr},
    {"007", -1, "numbered 0 to 6"},
    {"7", -1, "no MIDI input device 7"},
    {"99999999999999999999", -1, "numbered 0 to 6"},
    {"mpu", 0, nullptr},                     // a part, without regard to case
    {"USB Keys", 1, nullptr},                // the exact name wins over the longer one
    {"usb keys", -1, "fits more than one"},  // not exact: both USB names carry it
    {"Keys 2", 2, nullptr},
    {"Ext In", 3, nullptr},
    {"in b", 4, nullptr},
    {"Twin", -1, "fits more than one"},  // equal names: only the index tells them apart
    {"Piano", -1, "No MIDI input device is called \"Piano\""},
    {"-1", -1, "is called"},
};

TEST(ChooseDevice, ByIndexOrByAUniquePartOfTheName) {
  for (const ChoiceCase& c : kCases) {
    SCOPED_TRACE(c.wanted);
    int16_t index = 42;
    std::string error;
    const bool ok = ChooseDevice(kNames, c.wanted, "input", index, error);
    if (c.expected >= 0) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(index, c.expected);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(index, 42) << "a refused choice leaves the index";
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
}

TEST(ChooseDevice, MessagesListTheCandidates) {
  int16_t index = 1;
  std::string error;
  ASSERT_FALSE(ChooseDevice(kNames, "Twin", "output", index, error));
  EXPECT_EQ(error,
            "\"Twin\" fits more than one MIDI output device; give its index or more of its name:"
            "\n  5  Twin\n  6  Twin");
  ASSERT_FALSE(ChooseDevice({}, "0", "output", index, error));
  EXPECT_EQ(error, "There is no MIDI output device to choose.");
}

}  // namespace

namespace {

TEST(UseLoneDevices, ALoneDeviceIsUsedUnlessAChoiceIsStored) {
  struct Case {
    const char* name;
    size_t ins, outs;
    const char* storedIn;  // the profile's MIDIINDEV, or null
    int16_t in, out;       // the indices afterwards; both start at 1
  };
  const Case cases[] = {
      {"OneOfEach", 1, 1, nullptr, 0, 0}, {"TwoInputs", 2, 1, nullptr, 1, 0},
      {"StoredInput", 1, 1, "1", 1, 0},   {"StoredZeroCountsAsStored", 3, 1, "0", 1, 0},
      {"NoDevices", 0, 0, nullptr, 1, 1},
  };
  const auto savedIn = g_midiInNames, savedOut = g_midiOutNames;
  const int16_t inBefore = g_nMidiInDev, outBefore = g_nMidiOutDev;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryProfile profile;
    if (c.storedIn)
      profile.Set(kProfileSection, kProfileMidiInDev, c.storedIn);
    g_midiInNames.assign(c.ins, "In");
    g_midiOutNames.assign(c.outs, "Out");
    g_nMidiInDev = g_nMidiOutDev = 1;
    UseLoneDevices(&profile);
    EXPECT_EQ(g_nMidiInDev, c.in);
    EXPECT_EQ(g_nMidiOutDev, c.out);
    EXPECT_TRUE(profile.Writes().empty());
  }
  g_nMidiInDev = inBefore;
  g_nMidiOutDev = outBefore;
  g_midiInNames = savedIn;
  g_midiOutNames = savedOut;
}

}  // namespace
