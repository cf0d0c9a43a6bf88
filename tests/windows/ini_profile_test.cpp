// The Windows profile, kept under an APPDATA pointed at a folder of the test's own.
#include "platform/profile/ini_profile_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/device_rules.h"
#include "settings/device_selection.h"
#include "tests/settings/fake_device_list.h"
#include "tests/support/hex_dump.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> renames these to the functions of win.ini (GetProfileIntW...); here they are the
// profile's own.
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString

namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The ASCII letters of a UTF-16LE file, enough to find its sections and entries in.
std::string AsciiOfUtf16(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    if (bytes[i + 1] == 0 && bytes[i] < 0x80)
      text += static_cast<char>(bytes[i]);
  return text;
}

class IniProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_appData = std::filesystem::temp_directory_path() /
                ("tamblo-ini-test-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(m_appData);
    std::filesystem::create_directories(m_appData);
    _putenv_s("APPDATA", m_appData.string().c_str());
  }
  void TearDown() override { std::filesystem::remove_all(m_appData); }

  std::filesystem::path IniPath() const { return m_appData / "tamblo" / "tamblo.ini"; }
  void WriteIni(const std::string& text) {
    std::filesystem::create_directories(IniPath().parent_path());
    std::ofstream(IniPath(), std::ios::binary) << text;
  }

  std::filesystem::path m_appData;
};

TEST_F(IniProfileTest, EntriesLiveInUtf16UnderAppDataAndReadBack) {
  const std::string name = "Äußere Schnittstelle, Port 1";
  {
    IniProfile profile;
    EXPECT_EQ(std::filesystem::path(profile.FileName()), IniPath());
    EXPECT_TRUE(profile.WriteProfileInt("TAMBLO", "MIDIINDEV", 3));
    EXPECT_TRUE(profile.WriteProfileInt("TAMBLO", "MIDIOUTDEV", -2));
    EXPECT_TRUE(profile.WriteProfileString("TAMBLO", "MIDIINNAME", name));
  }
  const std::vector<uint8_t> bytes = FileBytes(IniPath());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF) << HexDump(bytes);
  EXPECT_EQ(bytes[1], 0xFE) << HexDump(bytes);
  const std::string text = AsciiOfUtf16(bytes);
  EXPECT_NE(text.find("[TAMBLO]"), std::string::npos) << text;
  EXPECT_NE(text.find("MIDIINDEV=3"), std::string::npos) << text;
  EXPECT_NE(text.find("MIDIOUTDEV=-2"), std::string::npos) << text;

  IniProfile again;
  EXPECT_EQ(again.GetProfileInt("TAMBLO", "MIDIINDEV", 1), 3);
  EXPECT_EQ(again.GetProfileInt("TAMBLO", "MIDIOUTDEV", 1), -2);
  EXPECT_EQ(again.GetProfileString("TAMBLO", "MIDIINNAME", ""), name);
}

TEST_F(IniProfileTest, AbsentEntriesGiveTheDefaultAndReadingCreatesNothing) {
  {
    IniProfile profile;
    EXPECT_EQ(profile.GetProfileInt("TAMBLO", "MIDIINDEV", 7), 7);
    EXPECT_EQ(profile.GetProfileString("TAMBLO", "MIDIINNAME", "none"), "none");
  }
  EXPECT_FALSE(std::filesystem::exists(IniPath().parent_path()));

  // A file written by hand, in ANSI as a text editor may leave it.
  WriteIni("[TAMBLO]\r\nMIDIINDEV=banana\r\nMIDIOUTDEV= 4\r\nMIDIINNAME=\r\n");
  IniProfile profile;
  EXPECT_EQ(profile.GetProfileInt("TAMBLO", "MIDIINDEV", 1), 0);  // as GetPrivateProfileInt
  EXPECT_EQ(profile.GetProfileInt("TAMBLO", "MIDIOUTDEV", 1), 4);
  EXPECT_EQ(profile.GetProfileString("TAMBLO", "MIDIINNAME", "none"), "");
  EXPECT_EQ(profile.GetProfileInt("OTHER", "MIDIINDEV", 9), 9);
}

// The profile functions trim blanks and strip quotes around a value; names that have them come
// back as they were written, and one that could not is refused.
TEST_F(IniProfileTest, ValuesComeBackAsWrittenOrAreRefused) {
  IniProfile profile;
  const std::string long_name(600, 'x');
  for (const std::string& value :
       {std::string(" padded "), std::string("\"quoted\""), std::string("'single'"), long_name}) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(profile.WriteProfileString("TAMBLO", "MIDIOUTNAME", value));
    EXPECT_EQ(profile.GetProfileString("TAMBLO", "MIDIOUTNAME", ""), value);
  }
  EXPECT_FALSE(profile.WriteProfileString("TAMBLO", "MIDIOUTNAME", "two\nlines"));
  EXPECT_EQ(profile.GetProfileString("TAMBLO", "MIDIOUTNAME", ""), long_name);
}

// The profile functions read 4294967297 as 1 and "abc" as 0: a stored index is read as text and
// judged, so neither picks a device it does not name, and each is said with the device used.
TEST_F(IniProfileTest, StoredIndicesThatWouldWrapOrAreNoNumberAreSaidAndNotUsed) {
  WriteIni("[TAMBLO]\r\nMIDIOUTDEV=4294967297\r\nMIDIINDEV=abc\r\n");
  IniProfile profile;
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = g_nMidiOutDev = 1;
  FakeDeviceList devices({"A", "B", "C"}, {"X", "Y", "Z"});
  std::vector<std::string> notes;
  EXPECT_EQ(ChooseMidiDevicesAtStartup(&devices, &profile, &notes), kDevicesListed);
  EXPECT_EQ(g_nMidiOutDev, 1);
  EXPECT_EQ(g_nMidiInDev, 1);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "the profile's MIDIOUTDEV=4294967297 is no device index (-32768 to 32767): "
                       "MIDI output device 1 \"Y\" is used instead.",
                       "the profile's MIDIINDEV=abc is not a number: MIDI input device 1 \"B\" is "
                       "used instead."}));
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = g_nMidiOutDev = 1;
}

}  // namespace
