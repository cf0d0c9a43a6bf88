// --in and --out: a device by index or by a part of its name that only it carries.
#include "settings/device_choice.h"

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
