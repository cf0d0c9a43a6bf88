#include "platform/midi/jack_midi_devices.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/midi/sysex_inbox.h"

namespace {

// Waits for JACK's process cycles after connecting and before closing are bounded by these.
constexpr auto kCycleWaitLimit = std::chrono::milliseconds(2000);
constexpr auto kDrainLimit = std::chrono::milliseconds(2000);
// A new connection is live, and what was written to a port has been read by its peer, once
// this many of our process cycles have run after it.
constexpr unsigned kSettleCycles = 2;
constexpr size_t kOutRingSize = 1 << 16;

void IgnoreJackText(const char*) {}

void SilenceJack() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(IgnoreJackText);
    jack_set_info_function(IgnoreJackText);
  });
}

jack_client_t* OpenClient(const char* role) {
  SilenceJack();
  jack_status_t status;
  return jack_client_open(UniqueClientName(role).c_str(), JackNoStartServer, &status);
}

// Lets the program's thread wait until JACK has run a number of process cycles. The process
// thread takes the mutex only while someone waits.
class CycleCount {
 public:
  void Tick() {
    m_count.fetch_add(1);
    if (m_waiting.load()) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_cv.notify_all();
    }
  }
  void Stop() {
    m_stopped.store(true);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cv.notify_all();
  }
  // False when the cycles did not come within `limit` (the server stalled or went away).
  bool Wait(unsigned cycles, std::chrono::milliseconds limit) {
    uint64_t target = m_count.load() + cycles;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.store(true);
    bool done = m_cv.wait_for(lock, limit, [&] { return m_count.load() >= target || m_stopped; });
    m_waiting.store(false);
    return done && !m_stopped;
  }

 private:
  std::atomic<uint64_t> m_count{0};
  std::atomic<bool> m_waiting{false};
  std::atomic<bool> m_stopped{false};
  std::mutex m_mutex;
  std::condition_variable m_cv;
};

// One client with one MIDI port, connected to one port of another client.
class JackPortClient {
 public:
  ~JackPortClient() { Shut(); }

  MidiResult Open(const char* role, bool input, const std::string& peer) {
    m_client = OpenClient(role);
    if (!m_client)
      return MIDI_ERR_GONE;
    m_port = jack_port_register(m_client, input ? "in" : "out", JACK_DEFAULT_MIDI_TYPE,
                                input ? JackPortIsInput : JackPortIsOutput, 0);
    if (!m_port)
      return MIDI_ERR_NOTENABLED;
    jack_set_process_callback(m_client, &JackPortClient::Process, this);
    jack_on_shutdown(m_client, &JackPortClient::Shutdown, this);
    if (jack_activate(m_client) != 0)
      return MIDI_ERR_NOTENABLED;
    const char* ours = jack_port_name(m_port);
    int connected = input ? jack_connect(m_client, peer.c_str(), ours)
                          : jack_connect(m_client, ours, peer.c_str());
    if (connected != 0 && connected != EEXIST)
      return MIDI_ERR_GONE;
    m_cycles.Wait(kSettleCycles, kCycleWaitLimit);
    return MIDI_NOERROR;
  }

  // After deactivation no process callback runs, so the port and whatever the callback uses
  // may go.
  void Shut() {
    if (!m_client)
      return;
    if (!m_gone.load())
      jack_deactivate(m_client);
    jack_client_close(m_client);
    m_client = nullptr;
    m_port = nullptr;
    m_cycles.Stop();
  }

  bool IsOpen() const { return m_client != nullptr; }
  bool Gone() const { return m_gone.load(); }
  CycleCount& Cycles() { return m_cycles; }

 protected:
  virtual void OnCycle(void* buffer, jack_nframes_t frames) = 0;

 private:
  static int Process(jack_nframes_t frames, void* self) {
    auto* client = static_cast<JackPortClient*>(self);
    client->OnCycle(jack_port_get_buffer(client->m_port, frames), frames);
    client->m_cycles.Tick();
    return 0;
  }
  static void Shutdown(void* self) {
    auto* client = static_cast<JackPortClient*>(self);
    client->m_gone.store(true);
    client->m_cycles.Stop();
  }

  jack_client_t* m_client = nullptr;
  jack_port_t* m_port = nullptr;
  std::atomic<bool> m_gone{false};
  CycleCount m_cycles;
};

class JackMidiInDevice : public MidiInDevice, private JackPortClient {
 public:
  explicit JackMidiInDevice(WakeSignal& done) : m_inbox(done) {}
  ~JackMidiInDevice() override {
    Shut();
    m_inbox.DetachAll();
  }

  MidiResult Open(const std::string& source) { return JackPortClient::Open("in", true, source); }

  MidiResult PrepareHeader(MidiHdr* hdr) override { return SysExInbox::PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inbox.UnprepareHeader(hdr); }
  MidiResult AddBuffer(MidiHdr* hdr) override {
    return IsOpen() ? m_inbox.AddBuffer(hdr) : MIDI_ERR_INVALHANDLE;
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
    if (!IsOpen())
      return MIDI_ERR_INVALHANDLE;
    bool stillQueued = m_inbox.AnyQueued();
    Shut();
    m_inbox.DetachAll();
    return stillQueued ? MIDI_ERR_STILLPLAYING : MIDI_NOERROR;
  }

 private:
  template <class Action>
  MidiResult Do(Action action) {
    if (!IsOpen())
      return MIDI_ERR_INVALHANDLE;
    action();
    return MIDI_NOERROR;
  }

  // JACK's process thread. The inbox's mutex is held only for the few steps of a copy.
  void OnCycle(void* buffer, jack_nframes_t) override {
    uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, i) == 0)
        m_inbox.Receive(event.buffer, event.size);
    }
  }

  SysExInbox m_inbox;
};

// A message goes into a ring in LongMsg and out to the port in the next process cycle.
class JackMidiOutDevice : public MidiOutDevice, private JackPortClient {
 public:
  explicit JackMidiOutDevice(WakeSignal& done) : m_done(done) {}
  ~JackMidiOutDevice() override {
    Close();
    if (m_ring)
      jack_ringbuffer_free(m_ring);
  }

  MidiResult Open(const std::string& target) {
    m_ring = jack_ringbuffer_create(kOutRingSize);
    if (!m_ring)
      return MIDI_ERR_NOMEM;
    return JackPortClient::Open("out", false, target);
  }

  MidiResult PrepareHeader(MidiHdr* hdr) override { return SysExInbox::PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return SysExInbox::UnprepareSendHeader(hdr); }

  // Each SysEx message of the buffer is one JACK event: bytes left over from a failed send go
  // out ahead of the next message in the same buffer.
  MidiResult LongMsg(MidiHdr* hdr) override {
    if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
      return MIDI_ERR_INVALPARAM;
    if (!(hdr->dwFlags.load() & MHDR_PREPARED))
      return MIDI_ERR_UNPREPARED;
    if (!IsOpen())
      return MIDI_ERR_INVALHANDLE;
    if (Gone())
      return MIDI_ERR_GONE;
    hdr->dwFlags.fetch_and(~MHDR_DONE);
    const uint8_t* begin = hdr->lpData;
    const uint8_t* end = begin + hdr->dwBufferLength;
    size_t messages = 1 + static_cast<size_t>(std::count(begin, end - 1, uint8_t{0xF7}));
    if (jack_ringbuffer_write_space(m_ring) < hdr->dwBufferLength + messages * sizeof(uint32_t))
      return MIDI_ERR_NOTREADY;
    while (begin < end) {
      const uint8_t* last = std::find(begin, end, uint8_t{0xF7});
      const uint8_t* next = last == end ? end : last + 1;
      uint32_t size = static_cast<uint32_t>(next - begin);
      // The process thread takes a record only once its size and all its bytes are there.
      jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(&size), sizeof size);
      jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(begin), size);
      begin = next;
    }
    m_sentAny = true;
    hdr->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
    m_done.Notify();
    return MIDI_NOERROR;
  }

  // Sends are complete when LongMsg returns; nothing is held back to be reset.
  MidiResult Reset() override { return IsOpen() ? MIDI_NOERROR : MIDI_ERR_INVALHANDLE; }

  // What was sent last has to leave the ring and be read by the peer before the port goes.
  MidiResult Close() override {
    if (!IsOpen())
      return MIDI_ERR_INVALHANDLE;
    auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
    while (m_sentAny && !Gone() && jack_ringbuffer_read_space(m_ring) > 0 &&
           std::chrono::steady_clock::now() < deadline) {
      if (!Cycles().Wait(1, kCycleWaitLimit))
        break;
    }
    if (m_sentAny && !Gone())
      Cycles().Wait(kSettleCycles, kCycleWaitLimit);
    Shut();
    return MIDI_NOERROR;
  }

 private:
  void OnCycle(void* buffer, jack_nframes_t) override {
    jack_midi_clear_buffer(buffer);
    bool sent = false;
    uint32_t size;
    while (jack_ringbuffer_peek(m_ring, reinterpret_cast<char*>(&size), sizeof size) ==
               sizeof size &&
           jack_ringbuffer_read_space(m_ring) >= sizeof size + size) {
      jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
      if (!event && sent)
        break;  // this cycle's buffer is full; the rest goes in the next
      jack_ringbuffer_read_advance(m_ring, sizeof size);
      if (event) {
        jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(event), size);
        sent = true;
      } else {
        // Larger than a whole cycle's MIDI buffer (a very short JACK period): it can never go.
        jack_ringbuffer_read_advance(m_ring, size);
      }
    }
  }

  WakeSignal& m_done;
  jack_ringbuffer_t* m_ring = nullptr;
  bool m_sentAny = false;
};

}  // namespace

std::string UniqueClientName(const char* role) {
  static std::atomic<unsigned> counter{0};
  return std::string("tamblo-") + role + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter);
}

std::vector<std::string> ListJackMidiPorts(bool sources) {
  std::vector<std::string> names;
  jack_client_t* client = OpenClient("list");
  if (!client)
    return names;
  const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                      sources ? JackPortIsOutput : JackPortIsInput);
  for (size_t i = 0; ports && ports[i]; ++i)
    names.emplace_back(ports[i]);
  if (ports)
    jack_free(ports);
  jack_client_close(client);
  return names;
}

MidiResult OpenJackMidiIn(const std::string& source, WakeSignal& done,
                          std::unique_ptr<MidiInDevice>& device) {
  auto opened = std::make_unique<JackMidiInDevice>(done);
  if (MidiResult result = opened->Open(source))
    return result;
  device = std::move(opened);
  return MIDI_NOERROR;
}

MidiResult OpenJackMidiOut(const std::string& target, WakeSignal& done,
                           std::unique_ptr<MidiOutDevice>& device) {
  auto opened = std::make_unique<JackMidiOutDevice>(done);
  if (MidiResult result = opened->Open(target))
    return result;
  device = std::move(opened);
  return MIDI_NOERROR;
}
