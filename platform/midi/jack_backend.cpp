#include "platform/midi/jack_backend.h"
#include "platform/discard_status.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using std::chrono::milliseconds;

// Waits for JACK's process cycles after connecting and before closing are bounded by these.
constexpr milliseconds kCycleWaitLimit{2000};
constexpr milliseconds kDrainLimit{2000};
// A new connection is live, and what was written to a port has been read by its peer, once
// this many of our process cycles have run after it.
constexpr unsigned kSettleCycles = 2;
constexpr size_t kRingSize = 1 << 16;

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

// A counting semaphore: JACK's process thread and its shutdown callback may post it, since a post
// never blocks and takes no lock.
class Semaphore {
 public:
  Semaphore() { sem_init(&m_sem, 0, 0); }
  ~Semaphore() { sem_destroy(&m_sem); }
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  void Post() { sem_post(&m_sem); }
  void Wait() {
    while (sem_wait(&m_sem) != 0 && errno == EINTR) {
    }
  }
  // False when `deadline` passed first.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec until{};
    until.tv_sec = static_cast<time_t>(seconds.count());
    until.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    for (;;) {
      if (sem_clockwait(&m_sem, CLOCK_MONOTONIC, &until) == 0)
        return true;
      if (errno != EINTR)
        return false;
    }
  }

 private:
  sem_t m_sem;
};

}  // namespace

// The one client with an input and an output port. Everything but Process and Shutdown runs on
// the program's threads.
class JackClient {
 public:
  JackClient() = default;
  ~JackClient() { Shut(); }
  JackClient(const JackClient&) = delete;
  JackClient& operator=(const JackClient&) = delete;

  MidiResult Open() {
    m_inRing = jack_ringbuffer_create(kRingSize);
    m_outRing = jack_ringbuffer_create(kRingSize);
    if (!m_inRing || !m_outRing)
      return MIDI_ERR_NOMEM;
    m_client = OpenClient("midi");
    if (!m_client)
      return MIDI_ERR_GONE;
    jack_set_process_callback(m_client, &JackClient::Process, this);
    jack_set_xrun_callback(m_client, &JackClient::Xrun, this);
    jack_on_shutdown(m_client, &JackClient::Shutdown, this);
    m_drainer = std::thread([this] { DrainLoop(); });
    if (jack_activate(m_client) != 0)
      return MIDI_ERR_NOTENABLED;
    m_active = true;
    return MIDI_NOERROR;
  }

  bool Gone() const { return m_gone.load(); }
  // The server's xruns since this client was made: cycles in which a late client's events (ours
  // or the peer's) may have been dropped.
  uint64_t Xruns() const { return m_xruns.load(std::memory_order_relaxed); }

  // Whether a device of that direction, connected to `peer`, may join this client: its port is
  // free, and the peer is not the client the other port is connected to. Such a peer both feeds
  // this client and is fed by it, a loop in JACK's graph, which JACK runs by letting one side read
  // the other's buffer of the cycle before; on a server that does not wait for late clients, a
  // late peer's events are then read twice. A client of its own for each direction keeps the graph
  // a chain.
  bool Takes(bool input, const std::string& peer) {
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    if (Gone() || (input ? m_inSink != nullptr : m_outSink != nullptr))
      return false;
    const std::string& other = input ? m_outPeer : m_inPeer;
    return other.empty() || ClientOf(other) != ClientOf(peer);
  }

  MidiResult ConnectInput(const std::string& source, MidiInputSink& sink) {
    {
      std::lock_guard<std::mutex> lock(m_sinkMutex);
      if (m_inSink)
        return MIDI_ERR_ALLOCATED;
      m_inSink = &sink;
      m_inPeer = source;
    }
    if (!m_inPort.load())
      m_inPort.store(
          jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0));
    if (!m_inPort.load()) {
      DetachInput();
      return MIDI_ERR_NOTENABLED;
    }
    if (const MidiResult result = Connect(source.c_str(), jack_port_name(m_inPort.load()));
        result != MIDI_NOERROR) {
      DetachInput();
      return result;
    }
    return MIDI_NOERROR;
  }

  void DisconnectInput(const std::string& source) {
    if (!Gone())
      jack_disconnect(m_client, source.c_str(), jack_port_name(m_inPort.load()));
    DetachInput();
  }

  MidiResult ConnectOutput(const std::string& target, MidiSendSink& sink) {
    {
      std::lock_guard<std::mutex> lock(m_sinkMutex);
      if (m_outSink)
        return MIDI_ERR_ALLOCATED;
      m_outSink = &sink;
      m_outPeer = target;
    }
    if (!m_outPort.load())
      m_outPort.store(
          jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0));
    if (!m_outPort.load()) {
      DetachOutput();
      return MIDI_ERR_NOTENABLED;
    }
    m_sentAny = false;
    if (const MidiResult result = Connect(jack_port_name(m_outPort.load()), target.c_str());
        result != MIDI_NOERROR) {
      DetachOutput();
      return result;
    }
    return MIDI_NOERROR;
  }

  // What was sent last has to leave the ring and be read by the peer before the port lets go.
  void DisconnectOutput(const std::string& target) {
    const auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
    while (m_sentAny && !Gone() && jack_ringbuffer_read_space(m_outRing) > 0 &&
           std::chrono::steady_clock::now() < deadline) {
      if (!WaitCycles(1, kCycleWaitLimit))
        break;
    }
    if (m_sentAny && !Gone())
      WaitCycles(kSettleCycles, kCycleWaitLimit);
    if (!Gone())
      jack_disconnect(m_client, jack_port_name(m_outPort.load()), target.c_str());
    DetachOutput();
  }

  // A message goes into the ring here and out to the port in the next process cycle. The
  // process thread takes a record only once its size and all its bytes are there.
  MidiResult Send(const uint8_t* data, size_t size, MidiSendSink& sink) {
    if (Gone())
      return MIDI_ERR_GONE;
    const uint32_t length = static_cast<uint32_t>(size);
    if (jack_ringbuffer_write_space(m_outRing) < sizeof length + size)
      return MIDI_ERR_NOTREADY;
    jack_ringbuffer_write(m_outRing, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(m_outRing, reinterpret_cast<const char*>(data), size);
    m_sentAny = true;
    sink.Sent();
    return MIDI_NOERROR;
  }

 private:
  MidiResult Connect(const char* from, const char* to) {
    const int connected = jack_connect(m_client, from, to);
    if (connected != 0 && connected != EEXIST)
      return MIDI_ERR_GONE;
    WaitCycles(kSettleCycles, kCycleWaitLimit);
    return MIDI_NOERROR;
  }

  static std::string ClientOf(const std::string& port) { return port.substr(0, port.find(':')); }

  void DetachInput() {
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    m_inSink = nullptr;
    m_inPeer.clear();
  }
  void DetachOutput() {
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    m_outSink = nullptr;
    m_outPeer.clear();
  }

  // False when the cycles did not come within `limit` (the server stalled or went away).
  bool WaitCycles(unsigned cycles, milliseconds limit) {
    if (Gone() || !m_active)
      return false;
    const uint64_t target = m_cycles.load() + cycles;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    m_cycleWaiters.fetch_add(1);
    bool reached = true;
    while (m_cycles.load() < target) {
      if (Gone() || !m_cycleSignal.WaitUntil(deadline)) {
        reached = m_cycles.load() >= target && !Gone();
        break;
      }
    }
    m_cycleWaiters.fetch_sub(1);
    return reached;
  }

  // After deactivation no process callback runs, so the ports and the rings may go.
  void Shut() {
    if (m_client) {
      if (m_active && !Gone())
        jack_deactivate(m_client);
      jack_client_close(m_client);
      m_client = nullptr;
    }
    if (m_drainer.joinable()) {
      m_stopping.store(true);
      m_wake.Post();
      m_drainer.join();
    }
    if (m_inRing)
      jack_ringbuffer_free(m_inRing);
    if (m_outRing)
      jack_ringbuffer_free(m_outRing);
    m_inRing = m_outRing = nullptr;
  }

  // JACK's process thread: copies and counts, nothing else.
  static int Process(jack_nframes_t frames, void* self) noexcept {
    auto* client = static_cast<JackClient*>(self);
    if (jack_port_t* in = client->m_inPort.load())
      client->TakeInput(jack_port_get_buffer(in, frames));
    if (jack_port_t* out = client->m_outPort.load())
      client->GiveOutput(jack_port_get_buffer(out, frames));
    client->m_cycles.fetch_add(1);
    if (client->m_cycleWaiters.load() > 0)
      client->m_cycleSignal.Post();
    return 0;
  }

  void TakeInput(void* buffer) noexcept {
    const uint32_t count = jack_midi_get_event_count(buffer);
    bool took = false;
    for (uint32_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, i) != 0)
        continue;
      const uint32_t size = static_cast<uint32_t>(event.size);
      if (jack_ringbuffer_write_space(m_inRing) < sizeof size + size)
        continue;  // the drain thread is far behind; the event is lost as the server would lose it
      jack_ringbuffer_write(m_inRing, reinterpret_cast<const char*>(&size), sizeof size);
      jack_ringbuffer_write(m_inRing, reinterpret_cast<const char*>(event.buffer), size);
      took = true;
    }
    if (took)
      m_wake.Post();
  }

  void GiveOutput(void* buffer) noexcept {
    jack_midi_clear_buffer(buffer);
    bool sent = false;
    uint32_t size;
    while (jack_ringbuffer_peek(m_outRing, reinterpret_cast<char*>(&size), sizeof size) ==
               sizeof size &&
           jack_ringbuffer_read_space(m_outRing) >= sizeof size + size) {
      jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
      if (!event && sent)
        break;  // this cycle's buffer is full; the rest goes in the next
      jack_ringbuffer_read_advance(m_outRing, sizeof size);
      if (event) {
        jack_ringbuffer_read(m_outRing, reinterpret_cast<char*>(event), size);
        sent = true;
      } else {
        // Larger than a whole cycle's MIDI buffer (a very short JACK period): it can never go.
        jack_ringbuffer_read_advance(m_outRing, size);
      }
    }
  }

  // The server tells every client of a cycle it could not finish in time. A count, nothing more:
  // it may come on a thread of the server's own.
  static int Xrun(void* self) noexcept {
    static_cast<JackClient*>(self)->m_xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }

  // The server went away. As a signal handler would: a flag and two posts.
  static void Shutdown(void* self) noexcept {
    auto* client = static_cast<JackClient*>(self);
    client->m_gone.store(true);
    client->m_wake.Post();
    client->m_cycleSignal.Post();
  }

  // Off the realtime thread: hands what the process thread copied to the input's sink, and tells
  // both sinks when the server has gone.
  void DrainLoop() {
    std::vector<uint8_t> event;
    bool lostTold = false;
    for (;;) {
      m_wake.Wait();
      uint32_t size;
      while (jack_ringbuffer_peek(m_inRing, reinterpret_cast<char*>(&size), sizeof size) ==
                 sizeof size &&
             jack_ringbuffer_read_space(m_inRing) >= sizeof size + size) {
        jack_ringbuffer_read_advance(m_inRing, sizeof size);
        event.resize(size);
        jack_ringbuffer_read(m_inRing, reinterpret_cast<char*>(event.data()), size);
        std::lock_guard<std::mutex> lock(m_sinkMutex);
        if (m_inSink)
          m_inSink->Receive(event.data(), event.size());
      }
      if (Gone() && !lostTold) {
        lostTold = true;
        std::lock_guard<std::mutex> lock(m_sinkMutex);
        if (m_inSink)
          m_inSink->DeviceLost();
        if (m_outSink)
          m_outSink->DeviceLost();
      }
      if (m_stopping.load())
        return;
    }
  }

  jack_client_t* m_client = nullptr;
  // Registered when a device of that direction first connects.
  std::atomic<jack_port_t*> m_inPort{nullptr};
  std::atomic<jack_port_t*> m_outPort{nullptr};
  jack_ringbuffer_t* m_inRing = nullptr;
  jack_ringbuffer_t* m_outRing = nullptr;
  bool m_active = false;
  bool m_sentAny = false;
  std::atomic<bool> m_gone{false};
  std::atomic<bool> m_stopping{false};
  std::atomic<uint64_t> m_cycles{0};
  std::atomic<uint64_t> m_xruns{0};
  static_assert(std::atomic<uint64_t>::is_always_lock_free);
  std::atomic<int> m_cycleWaiters{0};
  Semaphore m_cycleSignal;
  Semaphore m_wake;
  std::thread m_drainer;
  // Held by the drain thread while it calls a sink, so that a sink detached is never called.
  std::mutex m_sinkMutex;
  MidiInputSink* m_inSink = nullptr;
  MidiSendSink* m_outSink = nullptr;
  std::string m_inPeer, m_outPeer;  // the ports connected to ours
};

namespace {

class JackInput : public MidiBackendInput {
 public:
  JackInput(std::shared_ptr<JackClient> client, std::string source)
      : m_client(std::move(client)),
        m_source(std::move(source)),
        m_xrunsBefore(m_client->Xruns()),
        m_xrunsAtClose(m_xrunsBefore) {}
  ~JackInput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }
  MidiResult Close() override {
    if (m_client) {
      m_xrunsAtClose = m_client->Xruns();
      m_client->DisconnectInput(m_source);
      m_client.reset();
    }
    return MIDI_NOERROR;
  }
  uint64_t DroppedCycles() const override {
    return (m_client ? m_client->Xruns() : m_xrunsAtClose) - m_xrunsBefore;
  }

 private:
  std::shared_ptr<JackClient> m_client;
  std::string m_source;
  uint64_t m_xrunsBefore;
  uint64_t m_xrunsAtClose;
};

class JackOutput : public MidiBackendOutput {
 public:
  JackOutput(std::shared_ptr<JackClient> client, std::string target, MidiSendSink& sink)
      : m_client(std::move(client)), m_target(std::move(target)), m_sink(sink) {}
  ~JackOutput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }
  MidiResult Send(const uint8_t* data, size_t size) override {
    return m_client ? m_client->Send(data, size, m_sink) : MIDI_ERR_INVALHANDLE;
  }
  MidiResult Close() override {
    if (m_client) {
      m_client->DisconnectOutput(m_target);
      m_client.reset();
    }
    return MIDI_NOERROR;
  }

 private:
  std::shared_ptr<JackClient> m_client;
  std::string m_target;
  MidiSendSink& m_sink;
};

}  // namespace

std::string UniqueClientName(const char* role) {
  static std::atomic<unsigned> counter{0};
  return std::string("tamblo-") + role + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter);
}

namespace {

// -1 nothing listed yet, 0 no server found, 1 a server found.
std::atomic<int> g_serverSeen{-1};

std::vector<std::string> PortNames(jack_client_t* client, unsigned long flags) {
  std::vector<std::string> names;
  const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
  for (size_t i = 0; ports && ports[i]; ++i)
    names.emplace_back(ports[i]);
  if (ports)
    jack_free(ports);
  return names;
}

}  // namespace

std::optional<bool> JackServerSeen() {
  const int seen = g_serverSeen.load();
  if (seen < 0)
    return std::nullopt;
  return seen == 1;
}

JackPortLists ListJackMidiPorts() {
  JackPortLists lists;
  jack_client_t* client = JackServerMayRun() ? OpenClient("list") : nullptr;
  g_serverSeen = client ? 1 : 0;
  if (!client)
    return lists;
  lists.serverRuns = true;
  lists.sources = PortNames(client, JackPortIsOutput);
  lists.sinks = PortNames(client, JackPortIsInput);
  jack_client_close(client);
  return lists;
}

JackMidi::JackMidi() = default;
JackMidi::~JackMidi() = default;

// The devices share the client that is open when it takes them; otherwise (none open, its server
// gone, its port of that direction in use, or a loop through the peer) a new one is made, and
// fails when there is no server.
MidiResult JackMidi::Client(bool input, const std::string& peer,
                            std::shared_ptr<JackClient>& client) {
  std::lock_guard<std::mutex> lock(m_mutex);
  client = m_client.lock();
  if (client && client->Takes(input, peer))
    return MIDI_NOERROR;
  const bool shared = !client || client->Gone();
  client = std::make_shared<JackClient>();
  if (const MidiResult result = client->Open(); result != MIDI_NOERROR) {
    client.reset();
    return result;
  }
  if (shared)
    m_client = client;
  return MIDI_NOERROR;
}

MidiResult JackMidi::OpenInput(const std::string& source, MidiInputSink& sink,
                               std::unique_ptr<MidiBackendInput>& input) {
  std::shared_ptr<JackClient> client;
  if (const MidiResult result = Client(true, source, client); result != MIDI_NOERROR)
    return result;
  if (const MidiResult result = client->ConnectInput(source, sink); result != MIDI_NOERROR)
    return result;
  input = std::make_unique<JackInput>(std::move(client), source);
  return MIDI_NOERROR;
}

MidiResult JackMidi::OpenOutput(const std::string& target, MidiSendSink& sink,
                                std::unique_ptr<MidiBackendOutput>& output) {
  std::shared_ptr<JackClient> client;
  if (const MidiResult result = Client(false, target, client); result != MIDI_NOERROR)
    return result;
  if (const MidiResult result = client->ConnectOutput(target, sink); result != MIDI_NOERROR)
    return result;
  output = std::make_unique<JackOutput>(std::move(client), target, sink);
  return MIDI_NOERROR;
}
