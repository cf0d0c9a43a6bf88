// What the Windows build takes from the system: WinMM's devices and the INI profile.
#include "platform/system/system_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/midi/winmm_api.h"
#include "platform/profile/ini_profile_win.h"

namespace {

TEST(WindowsSystemServices, GiveWinmmsDevicesAndTheProfileUnderAppData) {
  std::string error;
  SystemServices* system = GetSystemServices(error);
  ASSERT_NE(system, nullptr) << error;
  std::unique_ptr<MidiBackend> backend = system->CreateMidiBackend();
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->InputCount(), midiInGetNumDevs());
  EXPECT_EQ(backend->OutputCount(), midiOutGetNumDevs());
  std::string name;
  // Valid ids run from 0 to the count less one, so the count itself is the first id out of range,
  // even on a machine with no devices.
  EXPECT_EQ(backend->InputName(backend->InputCount(), name), MIDI_ERR_BADDEVICEID);

  std::unique_ptr<Profile> profile = system->CreateUserProfile();
  const auto* ini = dynamic_cast<const IniProfile*>(profile.get());
  ASSERT_NE(ini, nullptr);
  const std::string tail = "\\tamblo\\tamblo.ini";
  const std::string file = ini->FileName();
  // The min keeps the start offset from wrapping below zero: a name shorter than the tail is
  // compared whole and fails with its text shown, where substr would throw.
  EXPECT_EQ(file.substr(file.size() - std::min(file.size(), tail.size())), tail) << file;
}

}  // namespace
