#include "platform/midi/system_midi_backends.h"

#include <algorithm>
#include <cctype>
#include <chrono>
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

struct PortLists {
  std::vector<PortEntry> in, out;
};

// Input devices are ports that send, output devices ports that receive. Both directions from one
// look at each system: a JACK client is opened once for both, and not at all when no server can
// be running.
PortLists ListAllPorts() {
  PortLists lists;
  for (const std::string& name : ListAlsaPorts(true))
    lists.in.push_back({PortSystem::kAlsa, name, AlsaDeviceName(name)});
  for (const std::string& name : ListAlsaPorts(false))
    lists.out.push_back({PortSystem::kAlsa, name, AlsaDeviceName(name)});
  const JackPortLists jack = ListJackMidiPorts();
  for (const auto& [names, entries] :
       {std::pair{&jack.sources, &lists.in}, std::pair{&jack.sinks, &lists.out}}) {
    for (const std::string& name : *names)
      entries->push_back({PortSystem::kJack, name, (kJackPrefix + name).substr(0, kMaxNameLength)});
  }
  return lists;
}

// The ALSA ports, then the JACK ports. The lists are taken afresh whenever a count is asked for,
// both at once: the other direction's count asked right after (within a second) takes the list
// taken with it, so that counting inputs and then outputs looks once. Names and opening then refer
// to that list, so an index means the device the user was shown even if others came meanwhile.
class SystemMidiBackend : public MidiBackend {
 public:
  uint32_t InputCount() override {
    if (!Fresh(m_freshIn))
      ListBoth();
    m_freshIn = false;
    m_inListed = true;
    return static_cast<uint32_t>(m_in.size());
  }
  uint32_t OutputCount() override {
    if (!Fresh(m_freshOut))
      ListBoth();
    m_freshOut = false;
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
  // Both lists anew; each is fresh until its own count is asked for.
  void ListBoth() {
    PortLists lists = ListAllPorts();
    m_in = std::move(lists.in);
    m_out = std::move(lists.out);
    m_freshIn = m_freshOut = true;
    m_listedAt = std::chrono::steady_clock::now();
  }
  bool Fresh(bool fresh) const {
    return fresh && std::chrono::steady_clock::now() - m_listedAt < std::chrono::seconds(1);
  }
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
  bool m_freshIn = false;
  bool m_freshOut = false;
  std::chrono::steady_clock::time_point m_listedAt;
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
