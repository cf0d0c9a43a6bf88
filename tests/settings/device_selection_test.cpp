// Choosing the MIDI devices at start-up and after the dialog's OK, over a fake device list.
#include "settings/device_selection.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/settings/fake_device_list.h"

namespace {

using Names = std::vector<std::string>;
using Entries = std::map<std::string, std::string>;

std::string Join(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items)
    s += (s.empty() ? "" : " | ") + i;
  return s;
}

// Puts the process-wide choice back to its state before start-up, with the given services and
// profile to hand to the selection.
class DeviceSelection : public ::testing::Test {
 protected:
  void Install(FakeDeviceList& devices, const Entries& entries) {
    for (const auto& [entry, value] : entries)
      m_profile.Set(kProfileSection, entry, value);
    m_services = &devices;
    m_stored = &m_profile;
  }
  void SetUp() override {
    g_midiInNames.clear();
    g_midiOutNames.clear();
    g_nMidiInDev = 1;
    g_nMidiOutDev = 1;
  }
  void TearDown() override {
    m_services = nullptr;
    m_stored = nullptr;
  }
  MemoryProfile m_profile;
  MidiServices* m_services = nullptr;
  Profile* m_stored = nullptr;
};

struct StartCase {
  const char* name;
  Names in, out;
  Entries stored;
  int16_t status, inDev, outDev;
};

const StartCase kStartCases[] = {
    {"HighestExtWins", {"MPU-401", "Ext In A", "Ext In B"}, {"Out"}, {}, 0, 2, 1},
    {"ExtIsCaseSensitive",
     {"EXT port", "Next Synth", "Synth"},
     {"ext out", "Ext out"},
     {},
     0,
     1,
     1},
    {"NoExtKeepsTheInitialOne", {"A", "B", "C"}, {"X", "Y"}, {}, 0, 1, 1},
    {"StoredValueWinsOverExt",
     {"Ext A", "B"},
     {"Ext X"},
     {{"MIDIINDEV", "1"}, {"MIDIOUTDEV", "5"}},
     0,
     1,
     5},
    // Never wrapped into another device's index: the default stays.
    {"StoredValueOutside16BitsIsNotUsed",
     {"A"},
     {"X"},
     {{"MIDIINDEV", "65538"}, {"MIDIOUTDEV", "-1"}},
     0,
     1,
     -1},
    {"NoOutputDeviceIgnoresTheProfile", {"A", "B", "C"}, {}, {{"MIDIINDEV", "0"}}, 1, 1, 1},
    {"NoInputDevice", {}, {"Ext X"}, {{"MIDIOUTDEV", "0"}}, 1, 1, 1},
    // The stored name: followed when the stored index names another device.
    {"NameMovedToAnotherIndex",
     {"A", "B", "C"},
     {"X", "Y"},
     {{"MIDIINDEV", "0"}, {"MIDIINNAME", "C"}, {"MIDIOUTDEV", "1"}, {"MIDIOUTNAME", "X"}},
     0,
     2,
     0},
    {"NameStillAtItsIndex",
     {"A", "B", "B"},
     {"X"},
     {{"MIDIINDEV", "1"}, {"MIDIINNAME", "B"}},
     0,
     1,
     1},
    {"NameOnTwoOtherDevicesIsNotGuessed",
     {"A", "C", "C"},
     {"X"},
     {{"MIDIINDEV", "0"}, {"MIDIINNAME", "C"}},
     0,
     0,
     1},
    {"NameGoneKeepsTheIndex",
     {"A", "B"},
     {"X"},
     {{"MIDIINDEV", "0"}, {"MIDIINNAME", "Z"}},
     0,
     0,
     1},
    {"NameFoundForAnIndexOutsideTheList",
     {"A", "B"},
     {"X"},
     {{"MIDIINDEV", "7"}, {"MIDIINNAME", "B"}},
     0,
     1,
     1},
    {"NameComparedWithCase", {"a", "B"}, {"X"}, {{"MIDIINDEV", "1"}, {"MIDIINNAME", "A"}}, 0, 1, 1},
};

TEST_F(DeviceSelection, StartUpChoosesFromNamesAndProfile) {
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    m_profile = MemoryProfile();
    FakeDeviceList devices(c.in, c.out);
    Install(devices, c.stored);

    EXPECT_EQ(static_cast<int16_t>(EnumerateMidiDevices(m_services, m_stored)), c.status);
    EXPECT_EQ(g_nMidiInDev, c.inDev);
    EXPECT_EQ(g_nMidiOutDev, c.outDev);
    if (c.status == 0) {
      EXPECT_EQ(Join(g_midiInNames), Join(c.in));
      EXPECT_EQ(Join(g_midiOutNames), Join(c.out));
    } else {
      EXPECT_TRUE(g_midiInNames.empty() && g_midiOutNames.empty());
    }
    EXPECT_TRUE(m_profile.Writes().empty()) << Join(m_profile.Writes());
  }
}

TEST_F(DeviceSelection, NamesThatCannotBeQueriedOrAreTooLong) {
  FakeDeviceList devices(
      {"A", "gone", std::string(40, 'n'), "123456789012345678901234567890\xC3\xA9"}, {"X"});
  devices.failingInQueries = {1};
  Install(devices, {});
  ASSERT_EQ(EnumerateMidiDevices(m_services, m_stored), kDevicesListed);
  EXPECT_EQ(Join(g_midiInNames),
            "A | MIDI device 1 | " + std::string(31, 'n') + " | 123456789012345678901234567890");
}

TEST_F(DeviceSelection, NoServicesMeansNoDevices) {
  m_services = nullptr;
  EXPECT_EQ(EnumerateMidiDevices(m_services, m_stored), kDevicesMissing);
  EXPECT_EQ(g_nMidiInDev, 1);
  EXPECT_TRUE(g_midiInNames.empty());
}

// A front end that forgot its profile is told so: nothing is chosen from, or written to, a
// profile that is not there.
TEST_F(DeviceSelection, NoProfileIsAFailureNotAChoice) {
  FakeDeviceList devices({"A", "Ext B"}, {"X", "Ext Y"});
  m_services = &devices;
  m_stored = nullptr;
  EXPECT_EQ(EnumerateMidiDevices(m_services, m_stored), kDevicesMissing);
  EXPECT_EQ(g_nMidiInDev, 1);
  EXPECT_EQ(g_nMidiOutDev, 1);
  EXPECT_TRUE(g_midiInNames.empty());

  g_midiInNames = {"A", "Ext B"};
  g_midiOutNames = {"X", "Ext Y"};
  EXPECT_FALSE(ApplyMidiSettings(m_stored, "A", "X"));
}

struct OkCase {
  const char* name;
  Names in, out;
  const char *chosenIn, *chosenOut;
  int16_t inDev, outDev;
  const char* writes;
};

const OkCase kOkCases[] = {
    {"EqualNamesTakeTheHigherIndex",
     {"A", "B", "B"},
     {"X", "Y"},
     "B",
     "X",
     2,
     0,
     "TAMBLO/MIDIINDEV=2 | TAMBLO/MIDIOUTDEV=0 | TAMBLO/MIDIINNAME=B | TAMBLO/MIDIOUTNAME=X"},
    {"NoMatchKeepsTheIndexAndStillWrites",
     {"A", "B"},
     {"X", "Y"},
     "b",
     "No MIDI Driver",
     1,
     1,
     "TAMBLO/MIDIINDEV=1 | TAMBLO/MIDIOUTDEV=1 | TAMBLO/MIDIINNAME=B | TAMBLO/MIDIOUTNAME=Y"},
    {"EmptyListsWriteTheUntouchedIndices",
     {},
     {},
     "No MIDI Driver",
     "No MIDI Driver",
     1,
     1,
     "TAMBLO/MIDIINDEV=1 | TAMBLO/MIDIOUTDEV=1 | TAMBLO/MIDIINNAME= | TAMBLO/MIDIOUTNAME="},
};

TEST_F(DeviceSelection, OkMatchesTheChosenTextsAndWritesBothEntries) {
  for (const OkCase& c : kOkCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    m_profile = MemoryProfile();
    m_stored = &m_profile;
    g_midiInNames = c.in;
    g_midiOutNames = c.out;

    EXPECT_TRUE(ApplyMidiSettings(m_stored, c.chosenIn, c.chosenOut));
    EXPECT_EQ(g_nMidiInDev, c.inDev);
    EXPECT_EQ(g_nMidiOutDev, c.outDev);
    EXPECT_EQ(Join(m_profile.Writes()), c.writes);
  }
}

// What the stored names are for: the interfaces come back in another order.
TEST_F(DeviceSelection, AChoiceSurvivesDevicesPluggedInAnotherOrder) {
  FakeDeviceList before({"MPU-401", "Ext In A", "USB Keys"}, {"MPU-401", "USB Keys"});
  Install(before, {});
  ASSERT_EQ(EnumerateMidiDevices(m_services, m_stored), kDevicesListed);
  ApplyMidiSettings(m_stored, "USB Keys", "USB Keys");

  SetUp();
  FakeDeviceList after({"USB Keys", "MPU-401", "Ext In A"}, {"USB Keys", "MPU-401"});
  m_services = &after;
  ASSERT_EQ(EnumerateMidiDevices(m_services, m_stored), kDevicesListed);
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(g_nMidiOutDev, 0);
}

TEST(DeviceNameAt, NeverReadsOutsideTheList) {
  const Names names = {"A", "B"};
  EXPECT_EQ(*DeviceNameAt(names, 1), "B");
  for (int16_t index : {int16_t{-1}, int16_t{2}, int16_t{32767}})
    EXPECT_EQ(DeviceNameAt(names, index), nullptr) << index;
  EXPECT_EQ(DeviceNameAt({}, 0), nullptr);
}

}  // namespace
