#include "platform/midi/system_midi_backends.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/midi/alsa_backend.h"
#include "platform/midi/jack_backend.h"

namespace {

constexpr size_t kMaxNameLength = 31;
constexpr const char* kJackPrefix = "JACK ";

enum class PortSystem { kAlsa, kJack };

struct PortEntry {
  PortSystem system;
  std::string systemName;  // as the system lists it; the port is found again by it when opened
  std::string shownName;
};

// Input devices are ports that send, output devices ports that receive.
std::vector<PortEntry> ListAllPorts(bool input) {
  std::vector<PortEntry> ports;
  for (const std::string& name : ListAlsaPorts(input))
    ports.push_back({PortSystem::kAlsa, name, AlsaDeviceName(name)});
  for (const std::string& name : ListJackMidiPorts(input))
    ports.push_back({PortSystem::kJack, name, (kJackPrefix + name).substr(0, kMaxNameLength)});
  return ports;
}

// The ALSA ports, then the JACK ports. The lists are taken afresh whenever a count is asked for;
// names and opening then refer to that list, so an index means the device the user was shown
// even if others came meanwhile.
class SystemMidiBackend : public MidiBackend {
 public:
  uint32_t InputCount() override {
    m_in = ListAllPorts(true);
    m_inListed = true;
    return static_cast<uint32_t>(m_in.size());
  }
  uint32_t OutputCount() override {
    m_out = ListAllPorts(false);
    m_outListed = true;
    return static_cast<uint32_t>(m_out.size());
  }
  MidiResult InputName(uint32_t id, std::string& name) override {
    return Name(InPorts(), id, name);
  }
  MidiResult OutputName(uint32_t id, std::string& name) override {
    return Name(OutPorts(), id, name);
  }

  MidiResult OpenInput(int32_t id, MidiInputSink& sink,
                       std::unique_ptr<MidiBackendInput>& input) override {
    const PortEntry* entry = At(InPorts(), id);
    if (!entry)
      return MIDI_ERR_BADDEVICEID;
    return entry->system == PortSystem::kJack ? m_jack.OpenInput(entry->systemName, sink, input)
                                              : OpenAlsaInput(entry->systemName, sink, input);
  }

  MidiResult OpenOutput(int32_t id, MidiSendSink& sink,
                        std::unique_ptr<MidiBackendOutput>& output) override {
    const PortEntry* entry = At(OutPorts(), id);
    if (!entry)
      return MIDI_ERR_BADDEVICEID;
    return entry->system == PortSystem::kJack ? m_jack.OpenOutput(entry->systemName, sink, output)
                                              : OpenAlsaOutput(entry->systemName, sink, output);
  }

 private:
  const std::vector<PortEntry>& InPorts() {
    if (!m_inListed)
      InputCount();
    return m_in;
  }
  const std::vector<PortEntry>& OutPorts() {
    if (!m_outListed)
      OutputCount();
    return m_out;
  }
  static const PortEntry* At(const std::vector<PortEntry>& ports, int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= ports.size())
      return nullptr;
    return &ports[static_cast<size_t>(id)];
  }
  static MidiResult Name(const std::vector<PortEntry>& ports, uint32_t id, std::string& name) {
    if (id >= ports.size())
      return MIDI_ERR_BADDEVICEID;
    name = ports[id].shownName;
    return MIDI_NOERROR;
  }

  JackMidi m_jack;
  std::vector<PortEntry> m_in, m_out;
  bool m_inListed = false;
  bool m_outListed = false;
};

}  // namespace

std::string AlsaDeviceName(const std::string& rtMidiPortName) {
  std::string name = rtMidiPortName;
  size_t space = name.find_last_of(' ');
  if (space != std::string::npos) {
    std::string tail = name.substr(space + 1);
    size_t colon = tail.find(':');
    bool numbers = colon != std::string::npos && colon > 0 && colon + 1 < tail.size() &&
                   std::all_of(tail.begin(), tail.end(), [](char c) {
                     return c == ':' || std::isdigit(static_cast<unsigned char>(c));
                   });
    if (numbers)
      name.erase(space);
  }
  size_t colon = name.find(':');
  if (name.size() > kMaxNameLength && colon != std::string::npos)
    name.erase(0, colon + 1);
  return name.substr(0, kMaxNameLength);
}

std::unique_ptr<MidiBackend> CreateSystemMidiBackend() {
  return std::make_unique<SystemMidiBackend>();
}

bool IsShortEventBridge(const std::string& deviceName) {
  std::string lower(deviceName);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("a2j") != std::string::npos;
}
