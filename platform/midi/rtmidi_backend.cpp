#include "platform/midi/rtmidi_backend.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/midi/jack_midi_devices.h"
#include "platform/midi/sysex_inbox.h"

namespace {

// RtMidi fixes its input queue size when the object is made, so it is given there, before any
// port opens (the small default drops bursts of SysEx when no callback is set).
constexpr unsigned kRtMidiQueueSize = 1024;
// SysEx buffers of RtMidi's WinMM build; they too count only when set before a port opens.
constexpr unsigned kSysexBufferSize = 2048;
constexpr unsigned kSysexBufferCount = 8;
constexpr size_t kMaxNameLength = 31;
constexpr const char* kJackPrefix = "JACK ";

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// RtMidi prints, and throws, when the ALSA sequencer is missing, before an error callback can be
// set, and ALSA itself prints too; so the sequencer is probed quietly first.
bool AlsaSequencerAvailable() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
    return false;
  snd_seq_close(seq);
  return true;
}

MidiResult ResultOf(RtMidiError::Type type) {
  switch (type) {
    case RtMidiError::NO_DEVICES_FOUND:
      return MIDI_ERR_NODRIVER;
    case RtMidiError::INVALID_DEVICE:
      return MIDI_ERR_BADDEVICEID;
    case RtMidiError::MEMORY_ERROR:
      return MIDI_ERR_NOMEM;
    case RtMidiError::INVALID_PARAMETER:
    case RtMidiError::INVALID_USE:
      return MIDI_ERR_INVALPARAM;
    case RtMidiError::DRIVER_ERROR:
      return MIDI_ERR_NOTENABLED;
    default:
      return MIDI_ERR_ERROR;
  }
}

// With an error callback set, RtMidi reports through it instead of printing or throwing; the
// latch keeps the first report so that the call which caused it can be checked afterwards.
class ErrorLatch {
 public:
  static void Callback(RtMidiError::Type type, const std::string&, void* latch) {
    if (type == RtMidiError::DEBUG_WARNING)
      return;
    int expected = kClear;
    static_cast<ErrorLatch*>(latch)->m_type.compare_exchange_strong(expected, type);
  }
  void Clear() { m_type.store(kClear); }
  bool Failed() const { return m_type.load() != kClear; }
  MidiResult Result() const {
    int type = m_type.load();
    return type == kClear ? MIDI_NOERROR : ResultOf(static_cast<RtMidiError::Type>(type));
  }

 private:
  static constexpr int kClear = -1;
  std::atomic<int> m_type{kClear};
};

enum class PortSystem { kAlsa, kJack };

struct PortEntry {
  PortSystem system;
  std::string systemName;  // as the system lists it; the port is found again by it when opened
  std::string shownName;
};

template <class RtPort>
void ListAlsaPorts(std::vector<PortEntry>& ports) {
  if (!AlsaSequencerAvailable())
    return;
  try {
    RtPort lister(RtMidi::LINUX_ALSA, UniqueClientName("list"));
    ErrorLatch latch;
    lister.setErrorCallback(&ErrorLatch::Callback, &latch);
    unsigned count = lister.getPortCount();
    for (unsigned i = 0; i < count && !latch.Failed(); ++i) {
      std::string name = lister.getPortName(i);
      if (!name.empty())
        ports.push_back({PortSystem::kAlsa, name, AlsaDeviceName(name)});
    }
  } catch (...) {
    // A system that fails while being listed lists what it gave before.
  }
}

// Input devices are ports that send, output devices ports that receive.
std::vector<PortEntry> ListAllPorts(bool input) {
  std::vector<PortEntry> ports;
  if (input)
    ListAlsaPorts<RtMidiIn>(ports);
  else
    ListAlsaPorts<RtMidiOut>(ports);
  for (const std::string& name : ListJackMidiPorts(input))
    ports.push_back({PortSystem::kJack, name, (kJackPrefix + name).substr(0, kMaxNameLength)});
  return ports;
}

// Closes and destroys an open port, with what RtMidi reported while it closed.
template <class RtPort>
MidiResult ClosePort(std::unique_ptr<RtPort>& port, ErrorLatch& latch) {
  MidiResult result = MIDI_NOERROR;
  try {
    latch.Clear();
    port->closePort();
    result = latch.Result();
  } catch (...) {
    result = MIDI_ERR_ERROR;
  }
  port.reset();
  return result;
}

// Opens the port an entry names on a fresh RtMidi object that already has its error callback.
// The entry is found again by name: other ports may have come or gone since it was listed.
template <class RtPort>
MidiResult OpenPort(RtPort& port, ErrorLatch& latch, const PortEntry& entry, const char* ourName) {
  latch.Clear();
  unsigned count = port.getPortCount();
  if (latch.Failed())
    return MIDI_ERR_GONE;
  unsigned index = 0;
  while (index < count && port.getPortName(index) != entry.systemName)
    ++index;
  if (index == count)
    return MIDI_ERR_GONE;
  port.openPort(index, ourName);
  if (latch.Failed())
    return latch.Result();
  return port.isPortOpen() ? MIDI_NOERROR : MIDI_ERR_NOTENABLED;
}

// ALSA input through RtMidi, whose callback runs on RtMidi's own thread.
class AlsaInDevice : public MidiInDevice {
 public:
  explicit AlsaInDevice(WakeSignal& done) : m_inbox(done) {}
  ~AlsaInDevice() override { Release(); }

  MidiResult Open(const PortEntry& entry) {
    if (!AlsaSequencerAvailable())
      return MIDI_ERR_GONE;
    try {
      m_port =
          std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, UniqueClientName("in"), kRtMidiQueueSize);
      m_port->setErrorCallback(&ErrorLatch::Callback, &m_latch);
      m_port->ignoreTypes(false, true, true);
      m_port->setBufferSize(kSysexBufferSize, kSysexBufferCount);
      m_port->setCallback(&AlsaInDevice::OnMessage, this);
      return OpenPort(*m_port, m_latch, entry, "in");
    } catch (const RtMidiError& error) {
      return ResultOf(error.getType());
    } catch (const std::bad_alloc&) {
      return MIDI_ERR_NOMEM;
    } catch (...) {
      return MIDI_ERR_ERROR;
    }
  }

  MidiResult PrepareHeader(MidiHdr* hdr) override { return SysExInbox::PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inbox.UnprepareHeader(hdr); }
  MidiResult AddBuffer(MidiHdr* hdr) override {
    return m_port ? m_inbox.AddBuffer(hdr) : MIDI_ERR_INVALHANDLE;
  }
  MidiResult Start() override {
    return Do([&] { m_inbox.Start(); });
  }
  MidiResult Stop() override {
    return Do([&] { m_inbox.Stop(); });
  }
  MidiResult Reset() override {
    return Do([&] { m_inbox.Reset(); });
  }
  MidiResult Close() override {
    if (!m_port)
      return MIDI_ERR_INVALHANDLE;
    bool stillQueued = m_inbox.AnyQueued();
    MidiResult result = Release();
    return stillQueued ? MIDI_ERR_STILLPLAYING : result;
  }

 private:
  template <class Action>
  MidiResult Do(Action action) {
    if (!m_port)
      return MIDI_ERR_INVALHANDLE;
    action();
    return MIDI_NOERROR;
  }

  static void OnMessage(double, std::vector<unsigned char>* message, void* self) noexcept {
    try {
      if (message)
        static_cast<AlsaInDevice*>(self)->m_inbox.Receive(message->data(), message->size());
    } catch (...) {
      // Nothing may leave RtMidi's thread; a byte that could not be kept is lost.
    }
  }

  // The buffers are detached first, so that a callback still running touches none of them;
  // closing the port then waits for RtMidi's thread to finish.
  MidiResult Release() {
    m_inbox.DetachAll();
    if (!m_port)
      return MIDI_NOERROR;
    return ClosePort(m_port, m_latch);
  }

  SysExInbox m_inbox;
  ErrorLatch m_latch;
  std::unique_ptr<RtMidiIn> m_port;
};

// ALSA output through RtMidi. A long message is handed over one SysEx message at a time: bytes
// left over from a failed send go out ahead of the next message, and RtMidi's ALSA encoder
// takes one event a call.
class AlsaOutDevice : public MidiOutDevice {
 public:
  explicit AlsaOutDevice(WakeSignal& done) : m_done(done) {}
  ~AlsaOutDevice() override { Close(); }

  MidiResult Open(const PortEntry& entry) {
    if (!AlsaSequencerAvailable())
      return MIDI_ERR_GONE;
    try {
      m_port = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, UniqueClientName("out"));
      m_port->setErrorCallback(&ErrorLatch::Callback, &m_latch);
      return OpenPort(*m_port, m_latch, entry, "out");
    } catch (const RtMidiError& error) {
      return ResultOf(error.getType());
    } catch (const std::bad_alloc&) {
      return MIDI_ERR_NOMEM;
    } catch (...) {
      return MIDI_ERR_ERROR;
    }
  }

  MidiResult PrepareHeader(MidiHdr* hdr) override { return SysExInbox::PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return SysExInbox::UnprepareSendHeader(hdr); }

  MidiResult LongMsg(MidiHdr* hdr) override {
    if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
      return MIDI_ERR_INVALPARAM;
    if (!(hdr->dwFlags.load() & MHDR_PREPARED))
      return MIDI_ERR_UNPREPARED;
    if (!m_port)
      return MIDI_ERR_INVALHANDLE;
    hdr->dwFlags.fetch_and(~MHDR_DONE);
    try {
      const uint8_t* begin = hdr->lpData;
      const uint8_t* end = begin + hdr->dwBufferLength;
      while (begin < end) {
        const uint8_t* last = std::find(begin, end, uint8_t{0xF7});
        const uint8_t* next = last == end ? end : last + 1;
        m_latch.Clear();
        m_port->sendMessage(begin, static_cast<size_t>(next - begin));
        if (m_latch.Failed())
          return MIDI_ERR_SENDFAILED;
        begin = next;
      }
    } catch (...) {
      return MIDI_ERR_SENDFAILED;
    }
    hdr->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
    m_done.Notify();
    return MIDI_NOERROR;
  }

  // Sends complete before LongMsg returns, so nothing is ever pending here.
  MidiResult Reset() override { return m_port ? MIDI_NOERROR : MIDI_ERR_INVALHANDLE; }

  MidiResult Close() override {
    if (!m_port)
      return MIDI_ERR_INVALHANDLE;
    return ClosePort(m_port, m_latch);
  }

 private:
  WakeSignal& m_done;
  ErrorLatch m_latch;
  std::unique_ptr<RtMidiOut> m_port;
};

// The device lists are taken afresh whenever a count is asked for; names and opening then refer
// to that list, so an index means the device the user was shown even if others came meanwhile.
class RtMidiServices : public MidiServices {
 public:
  uint32_t InGetNumDevs() override {
    m_in = ListAllPorts(true);
    m_inListed = true;
    return static_cast<uint32_t>(m_in.size());
  }
  uint32_t OutGetNumDevs() override {
    m_out = ListAllPorts(false);
    m_outListed = true;
    return static_cast<uint32_t>(m_out.size());
  }

  MidiResult InGetDevName(uint32_t id, std::string& name) override {
    return Name(InPorts(), id, name);
  }
  MidiResult OutGetDevName(uint32_t id, std::string& name) override {
    return Name(OutPorts(), id, name);
  }

  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override {
    return Open<AlsaInDevice>(InPorts(), id, &OpenJackMidiIn, device);
  }

  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override {
    return Open<AlsaOutDevice>(OutPorts(), id, &OpenJackMidiOut, device);
  }

  WakeSignal& DoneSignal() override { return m_done; }

 private:
  const std::vector<PortEntry>& InPorts() {
    if (!m_inListed)
      InGetNumDevs();
    return m_in;
  }
  const std::vector<PortEntry>& OutPorts() {
    if (!m_outListed)
      OutGetNumDevs();
    return m_out;
  }
  // The device behind entry `id` of the list: a JACK port through libjack, an ALSA port through
  // RtMidi.
  template <class AlsaDevice, class Device>
  MidiResult Open(const std::vector<PortEntry>& ports, int32_t id,
                  MidiResult (*openJack)(const std::string&, WakeSignal&, std::unique_ptr<Device>&),
                  std::unique_ptr<Device>& device) {
    if (id < 0 || static_cast<size_t>(id) >= ports.size())
      return MIDI_ERR_BADDEVICEID;
    const PortEntry& entry = ports[static_cast<size_t>(id)];
    if (entry.system == PortSystem::kJack)
      return openJack(entry.systemName, m_done, device);
    auto opened = std::make_unique<AlsaDevice>(m_done);
    if (MidiResult result = opened->Open(entry))
      return result;
    device = std::move(opened);
    return MIDI_NOERROR;
  }

  static MidiResult Name(const std::vector<PortEntry>& ports, uint32_t id, std::string& name) {
    if (id >= ports.size())
      return MIDI_ERR_BADDEVICEID;
    name = ports[id].shownName;
    return MIDI_NOERROR;
  }

  WakeSignal m_done;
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

std::unique_ptr<MidiServices> CreateRtMidiServices() {
  return std::make_unique<RtMidiServices>();
}

bool IsShortEventBridge(const std::string& deviceName) {
  std::string lower(deviceName);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("a2j") != std::string::npos;
}
