// The system's services themselves: built into the module that the command line loads, and into
// a build that links them in.
#include "platform/system/system_services.h"
#ifndef TAMBLO_NO_PROFILE
#include "platform/qt/qsettings_profile.h"
#endif
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
#include "platform/midi/midi_system_probe.h"
#include "platform/midi/system_midi_backends.h"
#endif

namespace {

// The build flags settle each answer at compile time: without TAMBLO_HAVE_SYSTEM_MIDI there is no
// backend, no bridge and a fixed text.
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
    // The leading :: reaches the free function; without it the call would find this method again
    // and never return.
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
    return kNoSystemMidiText;
#endif
  }
  std::unique_ptr<Profile> CreateUserProfile() override {
#ifdef TAMBLO_NO_PROFILE
    return nullptr;
#else
    return std::make_unique<QSettingsProfile>();
#endif
  }
};

}  // namespace

// C linkage keeps the name unmangled, so the module can be searched for it as written.
extern "C" __attribute__((visibility("default"))) SystemServices* TambloSystemServicesV1() {
  // Made on the first call and kept until the program ends; the caller must not delete it.
  static ThisSystemsServices services;
  return &services;
}
