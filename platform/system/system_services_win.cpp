// The system's services on Windows: WinMM's MIDI devices and the profile under
// %APPDATA%\tamblo, linked into the program (a static build has no modules).
#include "platform/midi/winmm_backend.h"
#include "platform/profile/ini_profile_win.h"
#include "platform/system/system_services.h"

namespace {

class WindowsServices final : public SystemServices {
 public:
  std::unique_ptr<MidiBackend> CreateMidiBackend() override {
    return CreateWinmmBackend(SystemWinmmApi());
  }
  // No MIDI bridge on Windows is known to drop long events.
  bool IsShortEventBridge(const std::string&) override { return false; }
  std::string DescribeMissingMidiSystem() override { return ""; }
  std::unique_ptr<Profile> CreateUserProfile() override { return std::make_unique<IniProfile>(); }
};

}  // namespace

extern "C" SystemServices* TambloSystemServicesV1() {
  static WindowsServices services;
  return &services;
}
