// What tamblo devices prints.
#include "cli/device_listing.h"

#include <gtest/gtest.h>

TEST(ListDevices, MarksTheChosenDevicesAndWarnsAboutShortEventBridges) {
  const auto isBridge = [](const std::string& name) { return name.rfind("a2j", 0) == 0; };
  EXPECT_EQ(ListDevices({"MPU-401", "a2j Keys"}, 1, {"MPU-401"}, 0, isBridge),
            "MIDI input devices:\n"
            "    0  MPU-401\n"
            "  * 1  a2j Keys\n"
            "       this bridge passes no message over 16 bytes: a transfer through it fails at "
            "the first data message\n"
            "MIDI output devices:\n"
            "  * 0  MPU-401\n");
}

TEST(ListDevices, SaysWhenTheChosenIndexIsNotADeviceOrThereAreNone) {
  EXPECT_EQ(
      ListDevices({}, 1, {"Out"}, 1, nullptr),
      "MIDI input devices: none\n"
      "MIDI output devices:\n"
      "    0  Out\n"
      "    (the chosen output device, 1, is not there: give --out or choose one in the GUI)\n");
}
