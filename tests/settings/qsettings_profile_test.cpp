// The QSettings profile, kept under a temporary XDG_CONFIG_HOME.
#include "platform/qt/qsettings_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Qt settles the user's configuration folder once a process, so the folder is set before the
// first profile is made, stays the same for the whole process (the suite run again included), and
// each test starts with no file in it.
class QSettingsProfileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("XDG_CONFIG_HOME", Home().Path().c_str(), 1); }
  void SetUp() override { std::filesystem::remove_all(Home().Path() / "tamblo"); }
  static TempDir& Home() {
    static TempDir home;
    return home;
  }
  static std::string IniPath() { return (Home().Path() / "tamblo" / "tamblo.ini").string(); }
  static std::string IniText() {
    const auto bytes = ReadWholeFile(IniPath());
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(QSettingsProfileTest, EntriesLiveInTheIniFileUnderXdgConfigHome) {
  {
    QSettingsProfile profile;
    EXPECT_EQ(profile.FileName(), IniPath());
    EXPECT_TRUE(profile.WriteProfileInt("TAMBLO", "MIDIINDEV", 3));
    EXPECT_TRUE(profile.WriteProfileInt("TAMBLO", "MIDIOUTDEV", -2));
    EXPECT_TRUE(profile.WriteProfileString("TAMBLO", "MIDIINNAME", "Ext In, port 1"));
  }
  const std::string text = IniText();
  EXPECT_NE(text.find("[TAMBLO]"), std::string::npos) << text;
  EXPECT_NE(text.find("MIDIINDEV=3"), std::string::npos) << text;
  EXPECT_NE(text.find("MIDIOUTDEV=-2"), std::string::npos) << text;

  QSettingsProfile again;
  EXPECT_EQ(again.GetProfileInt("TAMBLO", "MIDIINDEV", 1), 3);
  EXPECT_EQ(again.GetProfileInt("TAMBLO", "MIDIOUTDEV", 1), -2);
  EXPECT_EQ(again.GetProfileString("TAMBLO", "MIDIINNAME", ""), "Ext In, port 1");
}

TEST_F(QSettingsProfileTest, AbsentOrUnreadableEntriesGiveTheDefaultAndReadingCreatesNothing) {
  {
    QSettingsProfile profile;
    EXPECT_EQ(profile.GetProfileInt("TAMBLO", "MIDIINDEV", 7), 7);
    EXPECT_EQ(profile.GetProfileString("TAMBLO", "MIDIINNAME", "none"), "none");
  }
  EXPECT_FALSE(std::filesystem::exists(IniPath()));

  std::filesystem::create_directories(Home().Path() / "tamblo");
  const std::string ini = "[TAMBLO]\nMIDIINDEV=banana\nMIDIOUTDEV= 4\nMIDIINNAME=\n";
  WriteWholeFile(IniPath(), {ini.begin(), ini.end()});
  QSettingsProfile profile;
  EXPECT_EQ(profile.GetProfileInt("TAMBLO", "MIDIINDEV", 1), 1);
  EXPECT_EQ(profile.GetProfileInt("TAMBLO", "MIDIOUTDEV", 1), 4);
  EXPECT_EQ(profile.GetProfileString("TAMBLO", "MIDIINNAME", "none"), "");
  EXPECT_EQ(profile.GetProfileInt("OTHER", "MIDIINDEV", 9), 9);
}

}  // namespace
