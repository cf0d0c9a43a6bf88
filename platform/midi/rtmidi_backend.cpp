#include "platform/midi/rtmidi_backend.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// RtMidi fixes its input queue size when the object is made, so it is given there, before any
// port opens (the small default drops bursts of SysEx when no callback is set).
constexpr unsigned kRtMidiQueueSize = 1024;
// SysEx buffers of RtMidi's WinMM build; they too count only when set before a port opens.
constexpr unsigned kSysexBufferSize = 2048;
constexpr unsigned kSysexBufferCount = 8;
// Bytes held while no buffer is queued. The sampler waits for an acknowledgement after every
// message, so a few hundred bytes is the most that ever waits; the limit only keeps a runaway
// sender from filling memory.
constexpr size_t kFifoLimit = size_t{1} << 20;
constexpr size_t kMaxNameLength = 31;
constexpr const char* kClientName = "tamblo";
constexpr const char* kJackPrefix = "JACK ";

void IgnoreJackText(const char*) {}
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The JACK client library reports a missing server on stderr, and ALSA a missing sequencer.
void SilenceLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(IgnoreJackText);
    jack_set_info_function(IgnoreJackText);
    snd_lib_error_set_handler(IgnoreAlsaError);
  });
}

// RtMidi prints (and for ALSA throws) when its system is missing, before an error callback can
// be set, so each system is probed quietly first. JackNoStartServer: asking must never start one.
bool SystemAvailable(RtMidi::Api api) {
  if (api == RtMidi::UNIX_JACK) {
    jack_status_t status;
    jack_client_t* client = jack_client_open("tamblo-probe", JackNoStartServer, &status);
    if (!client)
      return false;
    jack_client_close(client);
    return true;
  }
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

struct PortEntry {
  RtMidi::Api api;
  std::string systemName;  // as RtMidi lists it; the port is found again by it when opened
  std::string shownName;
};

// ALSA ports come as "client:port 20:0"; the numbers change from boot to boot and say nothing to
// the user. The port name alone serves when client and port do not fit together.
std::string AlsaShownName(const std::string& systemName) {
  std::string name = systemName;
  size_t space = name.find_last_of(' ');
  if (space != std::string::npos) {
    std::string tail = name.substr(space + 1);
    size_t colon = tail.find(':');
    bool numbers = colon != std::string::npos && colon > 0 && colon + 1 < tail.size() &&
                   std::all_of(tail.begin(), tail.end(),
                               [](char c) { return c == ':' || std::isdigit((unsigned char)c); });
    if (numbers)
      name.erase(space);
  }
  size_t colon = name.find(':');
  if (name.size() > kMaxNameLength && colon != std::string::npos)
    name.erase(0, colon + 1);
  return name.substr(0, kMaxNameLength);
}

std::string ShownName(RtMidi::Api api, const std::string& systemName) {
  if (api == RtMidi::UNIX_JACK)
    return (kJackPrefix + systemName).substr(0, kMaxNameLength);
  return AlsaShownName(systemName);
}

template <class RtPort>
void ListPorts(RtMidi::Api api, std::vector<PortEntry>& ports) {
  if (!SystemAvailable(api))
    return;
  try {
    RtPort lister(api, kClientName);
    ErrorLatch latch;
    lister.setErrorCallback(&ErrorLatch::Callback, &latch);
    unsigned count = lister.getPortCount();
    for (unsigned i = 0; i < count && !latch.Failed(); ++i) {
      std::string name = lister.getPortName(i);
      if (!name.empty())
        ports.push_back({api, name, ShownName(api, name)});
    }
  } catch (...) {
    // A system that fails while being listed lists what it gave before.
  }
}

std::vector<PortEntry> ListAllPorts(bool input) {
  std::vector<PortEntry> ports;
  for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
    if (input)
      ListPorts<RtMidiIn>(api, ports);
    else
      ListPorts<RtMidiOut>(api, ports);
  }
  return ports;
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

MidiResult CheckHeader(MidiHdr* hdr) {
  if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
    return MIDI_ERR_INVALPARAM;
  return MIDI_NOERROR;
}

// Input. RtMidi calls OnMessage on its own thread; the bytes go into a FIFO under the mutex and
// from there into the queued buffers, in the order they were queued. A buffer is handed back
// when it is full, when a SysEx message ends in it, or when one is cut off by another status
// byte; bytes that come while no buffer is queued wait in the FIFO.
class RtMidiInDevice : public MidiInDevice {
 public:
  explicit RtMidiInDevice(WakeSignal& done) : m_done(done) {}
  ~RtMidiInDevice() override { Release(); }

  MidiResult Open(const PortEntry& entry) {
    if (!SystemAvailable(entry.api))
      return MIDI_ERR_GONE;
    try {
      m_port = std::make_unique<RtMidiIn>(entry.api, kClientName, kRtMidiQueueSize);
      m_port->setErrorCallback(&ErrorLatch::Callback, &m_latch);
      m_port->ignoreTypes(false, true, true);
      m_port->setBufferSize(kSysexBufferSize, kSysexBufferCount);
      m_port->setCallback(&RtMidiInDevice::OnMessage, this);
      return OpenPort(*m_port, m_latch, entry, "in");
    } catch (const RtMidiError& error) {
      return ResultOf(error.getType());
    } catch (const std::bad_alloc&) {
      return MIDI_ERR_NOMEM;
    } catch (...) {
      return MIDI_ERR_ERROR;
    }
  }

  MidiResult PrepareHeader(MidiHdr* hdr) override {
    if (MidiResult result = CheckHeader(hdr))
      return result;
    hdr->dwFlags.fetch_or(MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult UnprepareHeader(MidiHdr* hdr) override {
    if (!hdr)
      return MIDI_ERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (hdr->dwFlags.load() & MHDR_INQUEUE)
      return MIDI_ERR_STILLPLAYING;
    hdr->dwFlags.fetch_and(~MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult AddBuffer(MidiHdr* hdr) override {
    if (MidiResult result = CheckHeader(hdr))
      return result;
    bool handedBack = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_port)
        return MIDI_ERR_INVALHANDLE;
      uint32_t flags = hdr->dwFlags.load();
      if (!(flags & MHDR_PREPARED))
        return MIDI_ERR_UNPREPARED;
      if (flags & MHDR_INQUEUE)
        return MIDI_ERR_STILLPLAYING;
      hdr->dwBytesRecorded = 0;
      hdr->dwFlags.store((flags & ~MHDR_DONE) | MHDR_INQUEUE, std::memory_order_release);
      m_queue.push_back(hdr);
      handedBack = FillBuffers();
    }
    if (handedBack)
      m_done.Notify();
    return MIDI_NOERROR;
  }

  MidiResult Start() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_port)
      return MIDI_ERR_INVALHANDLE;
    m_started = true;
    m_inSysex = false;
    return MIDI_NOERROR;
  }

  MidiResult Stop() override {
    bool handedBack = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_port)
        return MIDI_ERR_INVALHANDLE;
      m_started = false;
      m_inSysex = false;
      // What the buffer being filled holds so far comes back; empty buffers stay queued.
      if (m_fifo.empty() && !m_queue.empty() && m_queue.front()->dwBytesRecorded > 0) {
        HandBack(m_queue.front());
        m_queue.pop_front();
        handedBack = true;
      }
    }
    if (handedBack)
      m_done.Notify();
    return MIDI_NOERROR;
  }

  MidiResult Reset() override {
    bool handedBack = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_port)
        return MIDI_ERR_INVALHANDLE;
      m_started = false;
      m_inSysex = false;
      m_fifo.clear();
      handedBack = !m_queue.empty();
      for (MidiHdr* hdr : m_queue)
        HandBack(hdr);
      m_queue.clear();
    }
    if (handedBack)
      m_done.Notify();
    return MIDI_NOERROR;
  }

  MidiResult Close() override {
    bool stillQueued;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_port)
        return MIDI_ERR_INVALHANDLE;
      stillQueued = !m_queue.empty();
    }
    MidiResult result = Release();
    return stillQueued ? MIDI_ERR_STILLPLAYING : result;
  }

 private:
  static constexpr uint16_t kCut = 0x100;  // in the FIFO: a SysEx message ended without F7

  static void OnMessage(double, std::vector<unsigned char>* message, void* self) noexcept {
    try {
      if (message)
        static_cast<RtMidiInDevice*>(self)->Receive(message->data(), message->size());
    } catch (...) {
      // Nothing may leave RtMidi's thread; a byte that could not be kept is lost.
    }
  }

  // Keeps the SysEx bytes only. RtMidi already drops most else (ignoreTypes), but its backends
  // differ in how they split and join messages, so the bytes are filtered one by one here.
  void Receive(const unsigned char* data, size_t size) {
    bool handedBack = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_started)
        return;
      for (size_t i = 0; i < size; ++i) {
        uint8_t byte = data[i];
        if (byte >= 0xF8)
          continue;  // realtime bytes may come anywhere, even inside a SysEx message
        if (byte == 0xF0) {
          if (m_inSysex)
            Keep(kCut);
          m_inSysex = true;
          Keep(byte);
        } else if (byte & 0x80) {
          if (m_inSysex)
            Keep(byte == 0xF7 ? uint16_t{0xF7} : kCut);
          m_inSysex = false;
        } else if (m_inSysex) {
          Keep(byte);
        }
      }
      handedBack = FillBuffers();
    }
    if (handedBack)
      m_done.Notify();
  }

  void Keep(uint16_t item) {
    if (m_fifo.size() < kFifoLimit)
      m_fifo.push_back(item);
  }

  // Moves FIFO bytes into the queued buffers; true when a buffer was handed back. Mutex held.
  bool FillBuffers() {
    bool handedBack = false;
    while (!m_queue.empty() && !m_fifo.empty()) {
      MidiHdr* hdr = m_queue.front();
      uint16_t item = m_fifo.front();
      m_fifo.pop_front();
      bool complete;
      if (item == kCut) {
        complete = hdr->dwBytesRecorded > 0;
      } else {
        hdr->lpData[hdr->dwBytesRecorded++] = static_cast<uint8_t>(item);
        complete = item == 0xF7 || hdr->dwBytesRecorded >= hdr->dwBufferLength;
      }
      if (complete) {
        HandBack(hdr);
        m_queue.pop_front();
        handedBack = true;
      }
    }
    return handedBack;
  }

  static void HandBack(MidiHdr* hdr) {
    uint32_t flags = hdr->dwFlags.load(std::memory_order_relaxed);
    hdr->dwFlags.store((flags & ~MHDR_INQUEUE) | MHDR_DONE, std::memory_order_release);
  }

  // Detaches the buffers first, so that a callback still running touches none of them, then
  // closes the port, which waits for RtMidi's thread to finish.
  MidiResult Release() {
    std::unique_ptr<RtMidiIn> port;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_started = false;
      for (MidiHdr* hdr : m_queue)
        hdr->dwFlags.fetch_and(~MHDR_INQUEUE);
      m_queue.clear();
      m_fifo.clear();
      port = std::move(m_port);
    }
    if (!port)
      return MIDI_NOERROR;
    try {
      m_latch.Clear();
      port->closePort();
      port.reset();
    } catch (...) {
      return MIDI_ERR_ERROR;
    }
    return m_latch.Result();
  }

  WakeSignal& m_done;
  ErrorLatch m_latch;
  std::unique_ptr<RtMidiIn> m_port;
  std::mutex m_mutex;
  std::deque<uint16_t> m_fifo;
  std::deque<MidiHdr*> m_queue;
  bool m_started = false;
  bool m_inSysex = false;
};

// Output. A long message is handed to RtMidi one SysEx message at a time: bytes left over from a
// failed send go out ahead of the next message, and RtMidi's ALSA encoder takes one event a call.
class RtMidiOutDevice : public MidiOutDevice {
 public:
  explicit RtMidiOutDevice(WakeSignal& done) : m_done(done) {}
  ~RtMidiOutDevice() override { Close(); }

  MidiResult Open(const PortEntry& entry) {
    if (!SystemAvailable(entry.api))
      return MIDI_ERR_GONE;
    try {
      m_port = std::make_unique<RtMidiOut>(entry.api, kClientName);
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

  MidiResult PrepareHeader(MidiHdr* hdr) override {
    if (MidiResult result = CheckHeader(hdr))
      return result;
    hdr->dwFlags.fetch_or(MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult UnprepareHeader(MidiHdr* hdr) override {
    if (!hdr)
      return MIDI_ERR_INVALPARAM;
    hdr->dwFlags.fetch_and(~MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult LongMsg(MidiHdr* hdr) override {
    if (MidiResult result = CheckHeader(hdr))
      return result;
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
    try {
      m_latch.Clear();
      m_port->closePort();
      m_port.reset();
    } catch (...) {
      m_port.reset();
      return MIDI_ERR_ERROR;
    }
    return m_latch.Result();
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
  RtMidiServices() { SilenceLibraries(); }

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
    const std::vector<PortEntry>& ports = InPorts();
    if (id < 0 || static_cast<size_t>(id) >= ports.size())
      return MIDI_ERR_BADDEVICEID;
    auto opened = std::make_unique<RtMidiInDevice>(m_done);
    if (MidiResult result = opened->Open(ports[id]))
      return result;
    device = std::move(opened);
    return MIDI_NOERROR;
  }

  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override {
    const std::vector<PortEntry>& ports = OutPorts();
    if (id < 0 || static_cast<size_t>(id) >= ports.size())
      return MIDI_ERR_BADDEVICEID;
    auto opened = std::make_unique<RtMidiOutDevice>(m_done);
    if (MidiResult result = opened->Open(ports[id]))
      return result;
    device = std::move(opened);
    return MIDI_NOERROR;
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

std::unique_ptr<MidiServices> CreateRtMidiServices() {
  return std::make_unique<RtMidiServices>();
}

bool IsShortEventBridge(const std::string& deviceName) {
  std::string lower(deviceName);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("a2j") != std::string::npos;
}
