// The system's services themselves: built into the module that the command line loads, and into
// a build that links them in.
#include "platform/qt/qsettings_profile.h"
#include "platform/system/system_services.h"
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
#include "platform/midi/midi_system_probe.h"
#include "platform/midi/system_midi_backends.h"
#endif

namespace {

class ThisSystemsServices final : public SystemServices {
 public:
  std::unique_ptr<MidiBackend> CreateMidiBackend() override {
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
    return CreateSystemMidiBackend();
#else
    return nullptr;
#endif
  }
  bool IsShortEventBridge(const std::string& deviceName) override {
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
    return ::IsShortEventBridge(deviceName);
#else
    (void)deviceName;
    return false;
#endif
  }
  std::string DescribeMissingMidiSystem() override {
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
    return ::DescribeMissingMidiSystem();
#else
    return "";
#endif
  }
  std::unique_ptr<Profile> CreateUserProfile() override {
    return std::make_unique<QSettingsProfile>();
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SystemServices* TambloSystemServicesV1() {
  static ThisSystemsServices services;
  return &services;
}
