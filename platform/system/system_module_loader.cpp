// The services from two modules found beside the program or in its private folder: the profile
// from tamblo-system.so (Qt), opened the first time a profile is needed, and the MIDI
// backends from tamblo-midi.so (RtMidi, libjack, libasound), opened only once a MIDI system can be
// there at all: a command on a machine with neither an ALSA sequencer nor a JACK server never
// loads those libraries, and says what it found all the same.
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#ifdef TAMBLO_HAVE_SYSTEM_MIDI
#include "platform/midi/midi_presence.h"
#endif
#include "platform/system/program_folder.h"
#include "platform/system/system_services.h"

namespace {

constexpr const char* kProfileModule = "tamblo-system.so";
constexpr const char* kMidiModule = "tamblo-midi.so";

std::string NotInstalledText(const char* name) {
  return std::string("the system's MIDI backends and profile are not installed: no ") + name +
         " beside the program or in its folder " TAMBLO_PRIVATE_DIR_FROM_BIN
         "; reinstall tamblo, or use --simulator";
}

SystemServices* LoadModule(const char* name, std::string& error) {
  const std::string path = FindPrivateFile(name, 0);
  if (path.empty()) {
    error = NotInstalledText(name);
    return nullptr;
  }
  // Never closed: the libraries it brings run threads of their own until the process ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error =
        "the system's MIDI backends and profile could not be loaded: " + std::string(dlerror()) +
        "; reinstall tamblo, or use --simulator";
    return nullptr;
  }
  using Entry = SystemServices* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, TAMBLO_SYSTEM_SERVICES_ENTRY));
  if (!entry) {
    error = "\"" + path + "\" is not this build's module of the system's MIDI backends and " +
            "profile; reinstall tamblo, or use --simulator";
    return nullptr;
  }
  return entry();
}

// A module, loaded once, the first time it is needed.
class Module {
 public:
  explicit Module(const char* name) : m_name(name) {}
  SystemServices* Get() {
    std::call_once(m_once, [this] { m_services = LoadModule(m_name, m_error); });
    return m_services;
  }
  bool Loaded() const { return m_services.load() != nullptr; }
  // Why Get gave null.
  const std::string& Error() const { return m_error; }

 private:
  const char* m_name;
  std::once_flag m_once;
  std::atomic<SystemServices*> m_services{nullptr};
  std::string m_error;
};

bool AMidiSystemMayBeThere() {
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
  return AlsaSequencerDeviceThere() || JackServerMayRun();
#else
  // A build without the system's MIDI has no backend to load, whatever the machine has.
  return false;
#endif
}

// Lists no device while no system can be there, and the system's backend from the moment one
// may be (a JACK server started after the program, then a device list asked for again).
class LazyMidiBackend : public MidiBackend {
 public:
  explicit LazyMidiBackend(Module& module) : m_module(module) {}
  uint32_t InputCount() override { return Backend() ? m_backend->InputCount() : 0; }
  uint32_t OutputCount() override { return Backend() ? m_backend->OutputCount() : 0; }
  MidiResult InputName(uint32_t id, std::string& name) override {
    return m_backend ? m_backend->InputName(id, name) : MIDI_ERR_BADDEVICEID;
  }
  MidiResult OutputName(uint32_t id, std::string& name) override {
    return m_backend ? m_backend->OutputName(id, name) : MIDI_ERR_BADDEVICEID;
  }
  MidiResult OpenInput(int32_t id, MidiInputSink& sink,
                       std::unique_ptr<MidiBackendInput>& input) override {
    return m_backend ? m_backend->OpenInput(id, sink, input) : MIDI_ERR_BADDEVICEID;
  }
  MidiResult OpenOutput(int32_t id, MidiSendSink& sink,
                        std::unique_ptr<MidiBackendOutput>& output) override {
    return m_backend ? m_backend->OpenOutput(id, sink, output) : MIDI_ERR_BADDEVICEID;
  }

 private:
  bool Backend() {
    if (!m_backend && AMidiSystemMayBeThere()) {
      if (SystemServices* midi = m_module.Get())
        m_backend = midi->CreateMidiBackend();
    }
    return m_backend != nullptr;
  }

  Module& m_module;
  std::unique_ptr<MidiBackend> m_backend;
};

class SplitServices final : public SystemServices {
 public:
  std::unique_ptr<MidiBackend> CreateMidiBackend() override {
    return std::make_unique<LazyMidiBackend>(m_midi);
  }
  bool IsShortEventBridge(const std::string& deviceName) override {
    // A device listed means the module is there.
    return m_midi.Loaded() && m_midi.Get()->IsShortEventBridge(deviceName);
  }
  std::string DescribeMissingMidiSystem() override {
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
    if (m_midi.Loaded())
      return m_midi.Get()->DescribeMissingMidiSystem();
    return MissingMidiSystemText(AlsaSequencerDeviceThere(), false);
#else
    return kNoSystemMidiText;
#endif
  }
  std::unique_ptr<Profile> CreateUserProfile() override {
    SystemServices* profile = m_profile.Get();
    return profile ? profile->CreateUserProfile() : nullptr;
  }
  Module& ProfileModule() {
    return m_profile;
  }

 private:
  Module m_profile{kProfileModule};
  Module m_midi{kMidiModule};
};

SplitServices* Find(std::string& error) {
  // A program without its private files is said to be incomplete whatever it is asked for,
  // also when it would not have opened the profile this time.
  if (FindPrivateFile(kProfileModule, 0).empty()) {
    error = NotInstalledText(kProfileModule);
    return nullptr;
  }
  static SplitServices services;
  return &services;
}

// $XDG_CONFIG_HOME, or ~/.config; empty when neither can be told.
std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg)
    return xdg[0] == '/' ? std::string(xdg) : std::string();
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.config" : std::string();
}

// Whether anything at all is at a path (a dangling link too).
bool AnythingAt(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

SystemServices* GetSystemServices(std::string& error, ProfileModule profile) {
  static std::string findError;
  static SplitServices* const services = Find(findError);
  if (!services) {
    error = findError;
    return nullptr;
  }
  if (profile == ProfileModule::kNow && !services->ProfileModule().Get()) {
    error = services->ProfileModule().Error();
    return nullptr;
  }
  return services;
}

bool MidiSystemMayBeThere() {
  return AMidiSystemMayBeThere();
}

// The files the profile reads, the user's and the system-wide ones beneath it, each as the
// application's file and as the organisation's (both named tamblo).
bool UserProfileMayBeThere() {
  const std::string home = ConfigHome();
  if (home.empty())
    return true;
  std::vector<std::string> folders = {home};
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = dirs && *dirs ? dirs : "/etc/xdg";
  for (size_t at = 0; at <= list.size();) {
    const size_t end = std::min(list.find(':', at), list.size());
    if (end > at)
      folders.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  for (const std::string& folder : folders) {
    if (AnythingAt(folder + "/tamblo/tamblo.ini") || AnythingAt(folder + "/tamblo.ini"))
      return true;
  }
  return false;
}
