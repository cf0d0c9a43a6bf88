// What the front ends take from the system beyond the standard library: its MIDI backends (ALSA,
// JACK) and the user's profile (QSettings). The command line loads them from a module when a
// command first needs one, as sox opens its format handlers, so that a command that needs
// neither (info, convert) starts without their libraries; a build without modules links them in.
#pragma once

#include <memory>
#include <string>

#include "platform/midi/midi_backend.h"
#include "platform/profile/profile.h"

// What a build without the system's MIDI backends says where a device listing finds none.
inline constexpr const char* kNoSystemMidiText =
    "this build has no MIDI system of its own (it was built without ALSA and JACK); use "
    "--simulator";

class SystemServices {
 public:
  // Null in a build without the system's MIDI backends.
  virtual std::unique_ptr<MidiBackend> CreateMidiBackend() = 0;
  // True for a device behind a bridge known to pass no event longer than 16 bytes (a2jmidid),
  // through which the sampler's data messages never get.
  virtual bool IsShortEventBridge(const std::string& deviceName) = 0;
  // What there is of the MIDI systems when no device was found; empty when nothing can be said.
  virtual std::string DescribeMissingMidiSystem() = 0;
  // The user's own profile.
  virtual std::unique_ptr<Profile> CreateUserProfile() = 0;

 protected:
  ~SystemServices() = default;
};

// Loaded (or linked) once and kept for the rest of the run. Null with the reason in `error` when
// the module cannot be loaded. With kWhenAsked the module that holds the profile (Qt) is only
// looked for, and opened the first time a profile is made: a listing that can find no device
// never needs it. Asking again with kNow opens it, and says why when it cannot be opened.
enum class ProfileModule { kNow, kWhenAsked };
SystemServices* GetSystemServices(std::string& error, ProfileModule profile = ProfileModule::kNow);

// False only when no MIDI system can be there at all (no ALSA sequencer, no JACK server), so that
// no device can be listed; found without loading anything. True where that cannot be told.
bool MidiSystemMayBeThere();

// False only when nothing is at any path the user's profile is read from, so that it holds
// nothing and has no problem to tell. True where that cannot be told.
bool UserProfileMayBeThere();

// The module's one entry point, by which the loader finds the services; its name carries the
// version of this interface, so that a module of another build is refused, not misread.
#define TAMBLO_SYSTEM_SERVICES_ENTRY "TambloSystemServicesV1"
extern "C" SystemServices* TambloSystemServicesV1();
