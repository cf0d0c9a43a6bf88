// The services from two modules found beside the program or in its private folder: the profile
// from tamblo-system.so (Qt), opened the first time the services are asked for, and the MIDI
// backends from tamblo-midi.so (RtMidi, libjack, libasound), opened only once a MIDI system can be
// there at all: a command on a machine with neither an ALSA sequencer nor a JACK server never
// loads those libraries, and says what it found all the same.
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/midi/midi_presence.h"
#include "platform/system/program_folder.h"
#include "platform/system/system_services.h"

namespace {

constexpr const char* kProfileModule = "tamblo-system.so";
constexpr const char* kMidiModule = "tamblo-midi.so";

SystemServices* LoadModule(const char* name, std::string& error) {
  const std::string path = FindPrivateFile(name, 0);
  if (path.empty()) {
    error = std::string("the system's MIDI backends and profile are not installed: no ") + name +
            " beside the program or in its folder " TAMBLO_PRIVATE_DIR_FROM_BIN
            "; reinstall tamblo, or use --simulator";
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

// The MIDI module, loaded once, the first time a system may be there.
class MidiModule {
 public:
  SystemServices* Get() {
    std::call_once(m_once, [this] { m_services = LoadModule(kMidiModule, m_error); });
    return m_services;
  }
  bool Loaded() const { return m_services.load() != nullptr; }

 private:
  std::once_flag m_once;
  std::atomic<SystemServices*> m_services{nullptr};
  std::string m_error;
};

bool AMidiSystemMayBeThere() {
  return AlsaSequencerDeviceThere() || JackServerMayRun();
}

// Lists no device while no system can be there, and the system's backend from the moment one
// may be (a JACK server started after the program, then a device list asked for again).
class LazyMidiBackend : public MidiBackend {
 public:
  explicit LazyMidiBackend(MidiModule& module) : m_module(module) {}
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

  MidiModule& m_module;
  std::unique_ptr<MidiBackend> m_backend;
};

class SplitServices final : public SystemServices {
 public:
  explicit SplitServices(SystemServices& profile) : m_profile(profile) {}
  std::unique_ptr<MidiBackend> CreateMidiBackend() override {
    return std::make_unique<LazyMidiBackend>(m_midi);
  }
  bool IsShortEventBridge(const std::string& deviceName) override {
    // A device listed means the module is there.
    return m_midi.Loaded() && m_midi.Get()->IsShortEventBridge(deviceName);
  }
  std::string DescribeMissingMidiSystem() override {
    if (m_midi.Loaded())
      return m_midi.Get()->DescribeMissingMidiSystem();
    return MissingMidiSystemText(AlsaSequencerDeviceThere(), false);
  }
  std::unique_ptr<Profile> CreateUserProfile() override { return m_profile.CreateUserProfile(); }

 private:
  SystemServices& m_profile;
  MidiModule m_midi;
};

SystemServices* Load(std::string& error) {
  SystemServices* profile = LoadModule(kProfileModule, error);
  if (!profile)
    return nullptr;
  static SplitServices services(*profile);
  return &services;
}

}  // namespace

SystemServices* GetSystemServices(std::string& error) {
  static std::string loadError;
  static SystemServices* const services = Load(loadError);
  if (!services)
    error = loadError;
  return services;
}
