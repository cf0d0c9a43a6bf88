// What the program says when a JACK server drops cycles (xruns) during a transfer, and what is
// lost with them. A client of the test's own stalls its process callback to make the server drop
// cycles; a second, independent client listens on the same ports as the program and fz1-sim, so
// that a message that never went out is told apart from one that went out and was never read.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "midi/midi_endpoint.h"
#include "session/start_transfer.h"
#include "settings/device_selection.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/support/forwarding_midi.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/system_midi_stack.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"

namespace {

constexpr int kLineTimeoutMs = 20000;
constexpr uint8_t kAckCommand = 0x72;
constexpr size_t kCommandAt = 5;  // F0 44 02 00 7x, then the command byte
constexpr const char* kTimeOutText = "Time out, try again";

jack_client_t* OpenTestClient(const char* name) {
  jack_status_t status;
  return jack_client_open(name, JackNoStartServer, &status);
}

// Sleeps in its process callback when asked, longer than a period: the server cannot finish
// those cycles in time and reports an xrun to every client.
class StallingClient {
 public:
  ~StallingClient() {
    if (m_client)
      jack_client_close(m_client);
  }
  bool Open() {
    m_client = OpenTestClient("stall");
    if (!m_client)
      return false;
    jack_set_process_callback(m_client, &StallingClient::Process, this);
    return jack_activate(m_client) == 0;
  }
  // Stalls the next `cycles` cycles for `micros` each.
  void Stall(int cycles, int micros) {
    m_micros.store(micros);
    m_stalls.store(cycles);
  }
  // From then on, about one cycle in `every` stalls (a busy machine, in small).
  void StallNowAndThen(uint32_t every, int micros) {
    m_micros.store(micros);
    m_every.store(every);
  }

 private:
  static int Process(jack_nframes_t, void* self) {
    auto* client = static_cast<StallingClient*>(self);
    bool stall = client->m_stalls.load() > 0;
    if (stall)
      client->m_stalls.fetch_sub(1);
    if (const uint32_t every = client->m_every.load(); every > 0) {
      client->m_random ^= client->m_random << 13;
      client->m_random ^= client->m_random >> 17;
      client->m_random ^= client->m_random << 5;
      stall = stall || client->m_random % every == 0;
    }
    if (stall)
      usleep(static_cast<useconds_t>(client->m_micros.load()));
    return 0;
  }

  jack_client_t* m_client = nullptr;
  std::atomic<int> m_stalls{0};
  std::atomic<int> m_micros{0};
  std::atomic<uint32_t> m_every{0};
  uint32_t m_random = 0x2545F491u;
};

// Listens on fz1-sim's output and on the program's, as their peers do, and keeps the command of
// every System Exclusive message it sees; counts the server's xruns too.
class Observer {
 public:
  enum Source : uint8_t { kSampler = 0, kProgram = 1 };

  ~Observer() {
    if (m_client)
      jack_client_close(m_client);
    if (m_ring)
      jack_ringbuffer_free(m_ring);
  }
  bool Open() {
    m_ring = jack_ringbuffer_create(1 << 16);
    m_client = OpenTestClient("observer");
    if (!m_client || !m_ring)
      return false;
    m_ports[kSampler] =
        jack_port_register(m_client, "sampler", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    m_ports[kProgram] =
        jack_port_register(m_client, "program", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(m_client, &Observer::Process, this);
    jack_set_xrun_callback(m_client, &Observer::Xrun, this);
    return m_ports[kSampler] && m_ports[kProgram] && jack_activate(m_client) == 0;
  }
  // Connects one of its ports to `port`; with `prefix`, to the one output whose name starts so.
  bool Listen(Source source, const std::string& prefix) {
    const char** names =
        jack_get_ports(m_client, ("^" + prefix).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    bool connected = false;
    for (size_t i = 0; names && names[i]; ++i)
      connected = jack_connect(m_client, names[i], jack_port_name(m_ports[source])) == 0;
    if (names)
      jack_free(names);
    return connected;
  }
  uint64_t Xruns() const { return m_xruns.load(); }

  struct Seen {
    int sampler = 0;      // messages fz1-sim put out
    int programAcks = 0;  // acknowledgements the program put out
  };
  // What was seen since the last call.
  Seen Take() {
    Seen seen;
    uint8_t record[2];
    while (jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(record), 2) == 2) {
      if (record[0] == kSampler)
        ++seen.sampler;
      else if (record[1] == kAckCommand)
        ++seen.programAcks;
    }
    return seen;
  }

 private:
  static int Process(jack_nframes_t frames, void* self) {
    auto* observer = static_cast<Observer*>(self);
    for (uint8_t source = 0; source < 2; ++source) {
      void* buffer = jack_port_get_buffer(observer->m_ports[source], frames);
      const uint32_t count = jack_midi_get_event_count(buffer);
      for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size <= kCommandAt ||
            event.buffer[0] != 0xF0)
          continue;
        const uint8_t record[2] = {source, event.buffer[kCommandAt]};
        jack_ringbuffer_write(observer->m_ring, reinterpret_cast<const char*>(record), 2);
      }
    }
    return 0;
  }
  static int Xrun(void* self) {
    static_cast<Observer*>(self)->m_xruns.fetch_add(1);
    return 0;
  }

  jack_client_t* m_client = nullptr;
  jack_port_t* m_ports[2] = {nullptr, nullptr};
  jack_ringbuffer_t* m_ring = nullptr;
  std::atomic<uint64_t> m_xruns{0};
};

// Counts the acknowledgements the program hands to its output device: what it means to send.
class AckCountingServices : public ForwardingMidiServices {
 public:
  using ForwardingMidiServices::ForwardingMidiServices;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override {
    std::unique_ptr<MidiOutDevice> inner;
    const MidiResult result = m_inner.OutOpen(id, inner);
    if (result == MIDI_NOERROR)
      device = std::make_unique<CountingOut>(std::move(inner), m_acks);
    return result;
  }
  int Take() { return m_acks.exchange(0); }

 private:
  class CountingOut : public ForwardingMidiOutDevice {
   public:
    CountingOut(std::unique_ptr<MidiOutDevice> inner, std::atomic<int>& acks)
        : ForwardingMidiOutDevice(std::move(inner)), m_acks(acks) {}
    MidiResult LongMsg(MidiHdr* hdr) override {
      const MidiResult result = m_inner->LongMsg(hdr);
      if (result == MIDI_NOERROR && hdr->dwBufferLength > kCommandAt &&
          hdr->lpData[kCommandAt] == kAckCommand)
        m_acks.fetch_add(1);
      return result;
    }

   private:
    std::atomic<int>& m_acks;
  };
  std::atomic<int> m_acks{0};
};

// The user at the sampler: once the program has said so, the observer listens to the program's
// port (there now) and SAVE EXEC is pressed.
class SamplerUser : public ScriptedUserInterface {
 public:
  SamplerUser(ChildProcess& sim, Observer& observer) : m_sim(sim), m_observer(observer) {}
  void Show(const UserMessage& message) override {
    ScriptedUserInterface::Show(message);
    const std::string& text = message.text;
    if (message.kind == MessageKind::kGetPrompt && m_pressSaveExec) {
      m_observer.Listen(Observer::kProgram, "tamblo-midi-");
      m_sim.WriteLine("get");
    }
    // What the server had told the observer when the program gave up; later xruns are not its.
    if (text == kTimeOutText)
      m_xrunsAtTimeOut = m_observer.Xruns();
  }
  bool m_pressSaveExec = true;
  uint64_t m_xrunsAtTimeOut = 0;

 private:
  ChildProcess& m_sim;
  Observer& m_observer;
};

class JackXrun : public ::testing::Test {
 protected:
  void StartServer(bool sync, unsigned periodFrames) {
    m_server.SetSynchronous(sync);
    std::string error;
    ASSERT_TRUE(m_server.Start(error, periodFrames)) << error;
    ASSERT_TRUE(m_stall.Open());
    ASSERT_TRUE(m_observer.Open());
    m_system = SystemMidiStack();
    m_services = std::make_unique<AckCountingServices>(*m_system);
    context.midi = m_services.get();
    StartSimulator();
  }
  void StartSimulator() {
    m_sim.Stop();
    const std::vector<std::string> argv = {Fz1SimPath(), "--name",         "fz1-xrun", "--make",
                                           "voice",      "--voice-blocks", "1"};
    std::string error;
    ASSERT_TRUE(m_sim.Start(argv, m_dir.File("fz1-sim.log"), error)) << error;
    ASSERT_TRUE(m_sim.WaitForLine("ready", kLineTimeoutMs));
    ASSERT_TRUE(m_observer.Listen(Observer::kSampler, "fz1-xrun:out"));
    const int32_t in = DeviceIndexOf(*m_services, true, "fz1-xrun");
    const int32_t out = DeviceIndexOf(*m_services, false, "fz1-xrun");
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    context.midiInDev = static_cast<int16_t>(in);
    context.midiOutDev = static_cast<int16_t>(out);
  }
  void TearDown() override { m_sim.Stop(); }

  // The note that follows the time-out, or "" when there is none.
  std::string TimeOutNote() const {
    for (const std::string& note : m_ui.Notes())
      if (!note.empty())
        return note;
    return "";
  }
  bool TimedOut() const {
    for (const std::string& message : m_ui.Messages())
      if (message == kTimeOutText)
        return true;
    return false;
  }

  TempDir m_dir;
  JackServer m_server;
  StallingClient m_stall;
  Observer m_observer;
  ChildProcess m_sim;
  SamplerUser m_ui{m_sim, m_observer};
  std::unique_ptr<MidiServices> m_system;
  std::unique_ptr<AckCountingServices> m_services;
  CancelRequest m_cancel;
  TransferContext context = ShortLimits(TestContext(m_ui, DefaultSteadyClock(), m_cancel));
  static TransferContext ShortLimits(TransferContext limited) {
    limited.timing = MidiTiming{1000, 0};
    return limited;
  }
};

// The number a time-out's note gives, or 0 when it gives none.
uint64_t DroppedCyclesIn(const std::string& note) {
  const std::string start = "the JACK server dropped ";
  if (note.rfind(start, 0) != 0)
    return 0;
  return std::stoull(note.substr(start.size()));
}

// The sampler never starts; the server drops cycles, or none, while the program waits. A long
// period keeps a loaded machine from dropping any of its own.
TEST_F(JackXrun, ATimeOutAfterDroppedCyclesSaysHowManyAndWhatAvoidsThem) {
  StartServer(/*sync=*/true, 1024);
  m_ui.m_pressSaveExec = false;
  for (const int stalls : {0, 4}) {
    SCOPED_TRACE(stalls);
    m_ui.ClearEvents();
    const uint64_t xrunsBefore = m_observer.Xruns();
    CMidiEndpoint source(EndpointRole::kSource, context);
    ASSERT_EQ(source.Open(), DUMP_OK);
    m_stall.Stall(stalls, 60000);  // 60 ms a cycle, where a period is 21 ms
    DumpHeader header;
    EXPECT_EQ(source.ReadHeader(&header), DUMP_FAILED);
    EXPECT_EQ(m_ui.Messages(), (std::vector<std::string>{kGetPromptText, kTimeOutText}));
    const uint64_t xruns = m_observer.Xruns() - xrunsBefore;
    const std::string note = TimeOutNote();
    if (xruns == 0) {
      EXPECT_EQ(stalls, 0);
      EXPECT_EQ(note, "");
      continue;
    }
    // The observer's count and the program's are the server's, told to each client in turn.
    const uint64_t dropped = DroppedCyclesIn(note);
    EXPECT_GE(dropped, 1u) << note;
    EXPECT_LE(dropped, xruns + 1) << note;
    EXPECT_EQ(note,
              "the JACK server dropped " + std::to_string(dropped) +
                  (dropped == 1 ? " process cycle" : " process cycles") +
                  " (xruns) during the transfer, in which a message can be lost; a server with "
                  "realtime scheduling (jackd -R) or a longer period (-p) avoids it");
  }
}

// The server's default mode on a machine whose clients now and then run late. Which messages
// are lost, and on whose side: what the suite measures is printed.
TEST_F(JackXrun, OnAnAsynchronousServerALostMessageIsToldApartByWhoDroppedIt) {
  StartServer(/*sync=*/false, 64);
  m_stall.StallNowAndThen(150, 4000);
  constexpr int kGets = 40;
  int failed = 0, neverSent = 0, neverReadBySampler = 0, neverReadByProgram = 0, other = 0;
  int notesShown = 0;
  const uint64_t xrunsBefore = m_observer.Xruns();
  for (int i = 0; i < kGets; ++i) {
    m_ui.ClearEvents();
    m_ui.AddFileAnswer(m_dir.File("XRUN.fzv"));
    m_observer.Take();
    m_services->Take();
    const uint64_t before = m_observer.Xruns();
    CDumpTransfer transfer;
    StartTransfer(transfer, kDirectionGet, context);
    if (transfer.LastResult() == DUMP_OK) {
      ASSERT_TRUE(m_sim.WaitForLine("get done", kLineTimeoutMs));
      continue;
    }
    ++failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the observer's last cycles
    const Observer::Seen seen = m_observer.Take();
    const int handed = m_services->Take();
    const uint64_t xruns = m_ui.m_xrunsAtTimeOut - before;
    if (TimedOut() && xruns > 0) {
      EXPECT_NE(TimeOutNote(), "") << "a time-out after " << xruns << " xruns said nothing of them";
      notesShown += TimeOutNote().empty() ? 0 : 1;
    }
    // The first link of the chain that broke: the program's acknowledgement was handed over but
    // never on the port; or on the port and never answered; or the sampler's message on its port
    // and never acknowledged.
    if (!TimedOut()) {
      ++other;
      for (const std::string& message : m_ui.Messages())
        std::printf("failed otherwise: %s\n", message.c_str());
    } else if (handed > seen.programAcks)
      ++neverSent;
    else if (seen.sampler > seen.programAcks)
      ++neverReadByProgram;
    else
      ++neverReadBySampler;
    StartSimulator();  // the sampler may still wait for what it lost
  }
  const uint64_t xruns = m_observer.Xruns() - xrunsBefore;
  std::printf(
      "%d Gets on an asynchronous server, %llu xruns: %d failed; lost: %d messages of the "
      "program never on its port, %d on its port never answered by the sampler, %d of the "
      "sampler's on its port never read by the program, %d failed otherwise; %d time-outs said "
      "how many cycles were dropped\n",
      kGets, static_cast<unsigned long long>(xruns), failed, neverSent, neverReadBySampler,
      neverReadByProgram, other, notesShown);
}

}  // namespace
