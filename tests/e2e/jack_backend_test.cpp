// The RtMidi backend against a private JACK server: device lists, SysEx-only input, buffers
// filled in order across message boundaries, sends, and opening devices that went away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/discard_status.h"
#include "platform/midi/jack_backend.h"
#include "platform/midi/system_midi_backends.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/support/hex_dump.h"
#include "tests/support/system_midi_stack.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Everything written to file descriptor 2 while it lives.
class StderrCapture {
 public:
  // Swapping descriptor 2 itself, not just the stdio stream, also catches what libjack or another
  // library writes straight to it. The former target is kept in m_saved so that Restore can put it
  // back.
  StderrCapture() : m_path(m_dir.File("stderr")) {
    // Text still buffered belongs to the old target, so it has to leave before the descriptor
    // changes, or it would show up in the capture.
    fflush(stderr);
    m_saved = dup(2);
    int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 2);
    close(file);
  }
  ~StderrCapture() { Restore(); }
  // Ends the capture before reading, so the file is complete and later output goes to the real
  // stderr again. A second call reads the same text, since Restore then finds nothing to do.
  std::string Text() {
    Restore();
    Bytes bytes = ReadWholeFile(m_path);
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  void Restore() {
    // Negative means already restored. The destructor passes here after Text, and without this
    // check it would work on a closed descriptor.
    if (m_saved < 0)
      return;
    fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
    m_saved = -1;
  }
  // Must stay declared before m_path, whose initialiser asks it for a file name.
  TempDir m_dir;
  std::string m_path;
  int m_saved = -1;
};

// A JACK client of the test's own: what it sends from "src" reaches an input device under test,
// and what reaches "sink" from an output device under test is kept, event by event.
class JackPeer {
 public:
  // The ports and the ring exist before jack_activate because Process may run as soon as the
  // client is active and uses all of them. If the open fails, m_client stays null and the
  // destructor has nothing to undo.
  explicit JackPeer(const std::string& name) {
    m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    EXPECT_NE(nullptr, m_client) << name;
    if (!m_client)
      return;
    m_src = jack_port_register(m_client, "src", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    m_sink = jack_port_register(m_client, "sink", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // 65536 bytes, far more than a test queues at once: the five messages of the longest burst
    // take 302 bytes plus 5 * 4 for their lengths, 322 in all.
    m_toSend = jack_ringbuffer_create(1 << 16);
    jack_set_process_callback(m_client, &JackPeer::Process, this);
    jack_activate(m_client);
  }
  // Deactivating comes first because it ends the calls of Process; only then may the ring it reads
  // be freed.
  ~JackPeer() {
    if (m_client) {
      jack_deactivate(m_client);
      jack_client_close(m_client);
      jack_ringbuffer_free(m_toSend);
    }
  }
  // One JACK event.
  void Send(const Bytes& event) {
    // Each event goes into the ring as a four-byte length and then its bytes, so kAck takes 4 + 7
    // = 11. The ring needs no lock as long as one thread writes, here the test's, and one reads,
    // JACK's.
    uint32_t size = static_cast<uint32_t>(event.size());
    jack_ringbuffer_write(m_toSend, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(m_toSend, reinterpret_cast<const char*>(event.data()), size);
  }
  // The count is of all events since the peer was made, not of new ones, so a caller that reuses a
  // peer adds what had come before. False means the time ran out.
  bool WaitForEvents(size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return m_received.size() >= count; });
  }
  std::vector<Bytes> Received() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
  }

 private:
  // JACK calls this on its own thread once a cycle. It moves whole queued events to "src", then
  // copies what reached "sink" into m_received for the waiting test.
  static int Process(jack_nframes_t frames, void* self) {
    auto* peer = static_cast<JackPeer*>(self);
    void* out = jack_port_get_buffer(peer->m_src, frames);
    // An output MIDI buffer has to be cleared in every cycle before events are reserved in it,
    // even when there is nothing to send.
    jack_midi_clear_buffer(out);
    uint32_t size;
    // The length is only peeked at, because Send writes it before the bytes and this thread can
    // run between the two writes. A 7-byte event is taken once 11 bytes are readable; until then
    // it stays for a later cycle.
    while (jack_ringbuffer_peek(peer->m_toSend, reinterpret_cast<char*>(&size), sizeof size) ==
               sizeof size &&
           jack_ringbuffer_read_space(peer->m_toSend) >= sizeof size + size) {
      // Every event gets frame 0, so they keep the order of the ring. Null means this cycle's
      // buffer has no more room, and as nothing has been read from the ring yet, the event goes
      // out in a later cycle.
      jack_midi_data_t* event = jack_midi_event_reserve(out, 0, size);
      if (!event)
        break;
      jack_ringbuffer_read_advance(peer->m_toSend, sizeof size);
      jack_ringbuffer_read(peer->m_toSend, reinterpret_cast<char*>(event), size);
    }
    void* in = jack_port_get_buffer(peer->m_sink, frames);
    uint32_t count = jack_midi_get_event_count(in);
    if (count == 0)
      return 0;
    {
      // The lock ends with this block, before notify_all, so that the woken test does not run
      // straight into a held mutex.
      std::lock_guard<std::mutex> lock(peer->m_mutex);
      for (uint32_t i = 0; i < count; ++i) {
        // event.buffer points into JACK's port buffer, which is valid only during this cycle,
        // hence the copy.
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, in, i) == 0)
          peer->m_received.emplace_back(event.buffer, event.buffer + event.size);
      }
    }
    peer->m_cv.notify_all();
    return 0;
  }

  jack_client_t* m_client = nullptr;
  jack_port_t* m_src = nullptr;
  jack_port_t* m_sink = nullptr;
  jack_ringbuffer_t* m_toSend = nullptr;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Bytes> m_received;
};

// A header together with the memory it points to. A copy's header would still point into the
// storage of the original, so tests hand these around by pointer or reference, and one must
// outlive its time in a device's queue.
struct InBuffer {
  explicit InBuffer(uint32_t size) : storage(size) {
    hdr.lpData = storage.data();
    hdr.dwBufferLength = size;
  }
  Bytes Recorded() const { return Bytes(storage.begin(), storage.begin() + hdr.dwBytesRecorded); }
  Bytes storage;
  MidiHdr hdr;
};

// The position in the result is the device id, which is what lets IndexOf's answer be passed to
// InOpen or OutOpen. A name that cannot be read fails the test but still takes its place, so later
// ids do not shift.
std::vector<std::string> Names(MidiServices& services, bool input) {
  std::vector<std::string> names;
  uint32_t count = input ? services.InGetNumDevs() : services.OutGetNumDevs();
  for (uint32_t id = 0; id < count; ++id) {
    std::string name;
    EXPECT_EQ(MIDI_NOERROR,
              input ? services.InGetDevName(id, name) : services.OutGetDevName(id, name));
    names.push_back(name);
  }
  return names;
}

// Looks for a part of the name because listed names carry a prefix and may be cut. The first match
// wins; -1 means none.
int32_t IndexOf(const std::vector<std::string>& names, const std::string& part) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].find(part) != std::string::npos)
      return static_cast<int32_t>(i);
  }
  return -1;
}

const Bytes kAck = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x72, 0xF7};
const Bytes kEnd = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x71, 0xF7};

// Needs a size of at least 2 for the two frame bytes. The mask keeps data bytes below 0x80, so
// none reads as a status byte: with seed 9, byte 119 would be 128 and becomes 0. Different seeds
// make messages that can be told apart.
Bytes SysEx(size_t size, uint8_t seed) {
  Bytes message(size);
  message.front() = 0xF0;
  for (size_t i = 1; i + 1 < size; ++i)
    message[i] = static_cast<uint8_t>((seed + i) & 0x7F);
  message.back() = 0xF7;
  return message;
}

class JackBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Start puts the server's name into the environment, so it has to come before the MIDI stack
    // and any JackPeer, which find the server through it.
    ASSERT_TRUE(m_server.Start(error)) << error;
    m_services = SystemMidiStack();
  }

  // Opens the input device whose name holds `part`, queues `buffers` and starts input.
  void OpenInput(const std::string& part, std::vector<InBuffer*> buffers = {}) {
    int32_t id = IndexOf(Names(*m_services, true), part);
    ASSERT_GE(id, 0) << part;
    ASSERT_EQ(MIDI_NOERROR, m_services->InOpen(id, m_in));
    // Queued before Start, so that the first message already finds a buffer.
    for (InBuffer* buffer : buffers)
      Queue(*buffer);
    ASSERT_EQ(MIDI_NOERROR, m_in->Start());
  }
  // Preparing is needed once per header; a test that gets a buffer back only calls AddBuffer
  // again.
  void Queue(InBuffer& buffer) {
    ASSERT_EQ(MIDI_NOERROR, m_in->PrepareHeader(&buffer.hdr));
    ASSERT_EQ(MIDI_NOERROR, m_in->AddBuffer(&buffer.hdr));
  }
  // The signal belongs to the services and not to one header, so the condition asks about the
  // header this caller waits for.
  bool WaitDone(const MidiHdr& hdr, uint64_t ms = 5000) {
    Clock& clock = DefaultSteadyClock();
    return clock.WaitUntil(
        m_services->DoneSignal(), [&] { return hdr.Done(); }, clock.NowMs() + ms);
  }
  // Also called by a test in mid-run to close its input. Resetting m_in makes the later call by
  // the framework do nothing.
  void TearDown() override {
    if (m_in) {
      // Some tests take the server away first: what closing says then is theirs to check.
      DiscardStatus(m_in->Reset());
      DiscardStatus(m_in->Close());
      m_in.reset();
    }
  }

  // Declared first and so destroyed last: the device and the services go while the server object
  // still exists.
  JackServer m_server;
  std::unique_ptr<MidiServices> m_services;
  std::unique_ptr<MidiInDevice> m_in;
};

}  // namespace

TEST(JackDevices, WithoutAServerThereAreNoJackDevicesNothingIsPrintedAndNoneIsStarted) {
  setenv("JACK_DEFAULT_SERVER", UnusedJackServerName().c_str(), 1);
  // JackServer::Start sets this variable for the whole process. Left over from another test, it
  // would itself prevent a start, and the check below would prove nothing about the backend.
  unsetenv("JACK_NO_START_SERVER");  // the backend itself must not start one
  StderrCapture captured;
  std::unique_ptr<MidiServices> services = SystemMidiStack();
  ASSERT_NE(nullptr, services);
  // The lists need not be empty, since the machine may have devices of another MIDI system; that
  // is why the names are checked for the JACK prefix below.
  std::vector<std::string> in = Names(*services, true), out = Names(*services, false);
  std::unique_ptr<MidiInDevice> inDevice;
  std::unique_ptr<MidiOutDevice> outDevice;
  // Ids run from 0 to size - 1, so this is the first one past the end.
  EXPECT_EQ(MIDI_ERR_BADDEVICEID, services->InOpen(static_cast<int32_t>(in.size()), inDevice));
  EXPECT_EQ(MIDI_ERR_BADDEVICEID, services->OutOpen(-1, outDevice));
  // Asked only after the listing and opening, because the first call of Answers silences libjack's
  // messages for the whole process and could hide what the backend lets through.
  bool serverStarted = JackServer::Answers();
  EXPECT_EQ("", captured.Text());

  for (const auto& names : {in, out}) {
    for (const std::string& name : names) {
      EXPECT_NE(0u, name.rfind("JACK ", 0)) << name;
    }
  }
  EXPECT_FALSE(serverStarted);
}

TEST_F(JackBackend, ListsJackPortsUnderShortNamesAndPrintsNothing) {
  // Both peers are opened before the capture begins, so it holds only what the listing prints.
  JackPeer peer("peer");
  JackPeer longNamed("a-client-with-a-very-long-name");
  StderrCapture captured;
  std::vector<std::string> in = Names(*m_services, true), out = Names(*m_services, false);
  EXPECT_EQ("", captured.Text());

  EXPECT_GE(IndexOf(in, "JACK peer:src"), 0);
  EXPECT_GE(IndexOf(out, "JACK peer:sink"), 0);
  // "JACK " is 5 characters and the part kept of the client's name 26, which makes exactly the 31
  // allowed.
  EXPECT_GE(IndexOf(in, "JACK a-client-with-a-very-long-"), 0);
  EXPECT_EQ(-1, IndexOf(in, "peer:sink")) << "a sink is no input device";
  for (const auto& names : {in, out}) {
    for (const std::string& name : names) {
      EXPECT_LE(name.size(), 31u) << name;
    }
  }
}

// A client is tried only where a server can be: one of this name, or one that takes every user's
// clients. Listing both directions takes one client, and what it found is kept for the question
// of what there is ("no JACK server").
TEST_F(JackBackend, AServerIsLookedForOnlyWhereOneCanBe) {
  EXPECT_TRUE(JackServerMayRun());
  const JackPortLists lists = ListJackMidiPorts();
  EXPECT_TRUE(lists.serverRuns);
  EXPECT_EQ(JackServerSeen(), std::optional<bool>(true));

  // Copied into a string, because the setenv that follows may invalidate the pointer getenv
  // returned.
  const std::string running = std::getenv("JACK_DEFAULT_SERVER");
  setenv("JACK_DEFAULT_SERVER", UnusedJackServerName().c_str(), 1);
  EXPECT_FALSE(JackServerMayRun());
  const JackPortLists none = ListJackMidiPorts();
  EXPECT_FALSE(none.serverRuns);
  EXPECT_TRUE(none.sources.empty() && none.sinks.empty());
  EXPECT_EQ(JackServerSeen(), std::optional<bool>(false));
  // The server name still points to no server here, so this variable alone has to turn the answer.
  setenv("JACK_PROMISCUOUS_SERVER", "jack", 1);
  EXPECT_TRUE(JackServerMayRun());
  unsetenv("JACK_PROMISCUOUS_SERVER");
  // The fixture's server still runs under this name, and the environment outlives the test.
  setenv("JACK_DEFAULT_SERVER", running.c_str(), 1);
}

TEST_F(JackBackend, OnlySysExReachesTheBuffers) {
  JackPeer peer("peer");
  // Nine events go in and three messages are to come out, each ending its buffer well short of 300
  // bytes.
  InBuffer a(300), b(300), c(300);
  OpenInput("peer:src", {&a, &b, &c});

  peer.Send({0x90, 0x40, 0x7F});                                // note on
  peer.Send({0xF8});                                            // clock
  peer.Send({0xFE});                                            // active sensing
  // Eight bytes go in; without the F8 the seven left are exactly kAck.
  peer.Send({0xF0, 0x44, 0x02, 0xF8, 0x00, 0x70, 0x72, 0xF7});  // a clock byte inside
  peer.Send({0xC0, 0x05});                                      // program change
  // The status byte 90 ends the message without an F7. The four bytes before it fill the second
  // buffer, and the note on is dropped.
  peer.Send({0xF0, 0x44, 0x02, 0x00, 0x90, 0x40, 0x7F});        // cut off by a note on
  // 3 bytes here and 4 in the last event make the 7 of kEnd, with the clock between them left out.
  peer.Send({0xF0, 0x44, 0x02});                                // one message in three events
  peer.Send({0xF8});
  peer.Send({0x00, 0x70, 0x71, 0xF7});

  for (InBuffer* buffer : {&a, &b, &c})
    ASSERT_TRUE(WaitDone(buffer->hdr));
  EXPECT_EQ(kAck, a.Recorded()) << HexDump(a.Recorded());
  EXPECT_EQ(FromHex("F0 44 02 00"), b.Recorded())
      << "a message cut off comes back as far as it got\n"
      << HexDump(b.Recorded());
  EXPECT_EQ(kEnd, c.Recorded()) << HexDump(c.Recorded());
}

TEST_F(JackBackend, AMessageLongerThanABufferGoesOnInTheNext) {
  JackPeer peer("peer");
  // The 20 bytes split as 8 + 8 + 4. The third buffer comes back with room for 4 more, yet kAck
  // has to go into the fourth.
  InBuffer a(8), b(8), c(8), d(8);
  OpenInput("peer:src", {&a, &b, &c, &d});
  Bytes message = SysEx(20, 3);
  peer.Send(message);
  peer.Send(kAck);

  for (InBuffer* buffer : {&a, &b, &c, &d})
    ASSERT_TRUE(WaitDone(buffer->hdr));
  Bytes joined = a.Recorded();
  for (InBuffer* buffer : {&b, &c}) {
    Bytes part = buffer->Recorded();
    joined.insert(joined.end(), part.begin(), part.end());
  }
  EXPECT_EQ(8u, a.hdr.dwBytesRecorded);
  EXPECT_EQ(8u, b.hdr.dwBytesRecorded);
  EXPECT_EQ(message, joined) << HexDump(joined);
  EXPECT_EQ(kAck, d.Recorded()) << "a new message starts a new buffer\n" << HexDump(d.Recorded());
}

TEST_F(JackBackend, BytesThatComeWithNoBufferQueuedWaitAndComeInOrder) {
  JackPeer peer("peer");
  InBuffer a(300), b(300);
  OpenInput("peer:src", {&a, &b});
  std::vector<Bytes> sent = {SysEx(136, 1), kAck, SysEx(16, 2), SysEx(136, 4), kEnd};
  for (const Bytes& message : sent)
    peer.Send(message);

  std::vector<Bytes> got;
  for (size_t i = 0; i < sent.size(); ++i) {
    // Buffers come back in the order they were queued, so even messages land in a and odd ones in
    // b.
    InBuffer& buffer = i % 2 ? b : a;
    SCOPED_TRACE("message " + std::to_string(i));
    ASSERT_TRUE(WaitDone(buffer.hdr));
    got.push_back(buffer.Recorded());
    if (i == 1) {
      // Both buffers are back: what else comes meanwhile has to wait for them.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // With five messages, i = 2 is the last to queue its buffer again, for message 4. No buffer is
    // left in the device's queue when these locals go away.
    if (i + 2 < sent.size()) {
      ASSERT_EQ(MIDI_NOERROR, m_in->AddBuffer(&buffer.hdr));
    }
  }
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i], got[i]) << "message " << i << "\n" << HexDump(got[i]);
  }
}

TEST_F(JackBackend, ALongMessageGoesOutAsItsSysExMessagesAndTheLastBeforeCloseArrives) {
  JackPeer peer("peer");
  int32_t id = IndexOf(Names(*m_services, false), "peer:sink");
  ASSERT_GE(id, 0);
  std::unique_ptr<MidiOutDevice> out;
  ASSERT_EQ(MIDI_NOERROR, m_services->OutOpen(id, out));

  // Bytes of a failed send go out ahead of the next message, in one buffer.
  Bytes twoMessages = SysEx(136, 9);
  // 136 + 7 = 143 bytes in one call, which the peer must receive as two events.
  twoMessages.insert(twoMessages.end(), kAck.begin(), kAck.end());
  MidiHdr hdr;
  hdr.lpData = twoMessages.data();
  hdr.dwBufferLength = static_cast<uint32_t>(twoMessages.size());
  ASSERT_EQ(MIDI_NOERROR, out->PrepareHeader(&hdr));
  ASSERT_EQ(MIDI_NOERROR, out->LongMsg(&hdr));
  EXPECT_TRUE(hdr.Done());

  Bytes end = kEnd;
  // The header can be pointed at other bytes because the send before is done, and it is still
  // prepared.
  hdr.lpData = end.data();
  hdr.dwBufferLength = static_cast<uint32_t>(end.size());
  ASSERT_EQ(MIDI_NOERROR, out->LongMsg(&hdr));
  EXPECT_TRUE(hdr.Done());
  EXPECT_EQ(MIDI_NOERROR, out->Reset());
  EXPECT_EQ(MIDI_NOERROR, out->UnprepareHeader(&hdr));
  EXPECT_EQ(MIDI_NOERROR, out->Close());
  out.reset();

  ASSERT_TRUE(peer.WaitForEvents(3, 5000)) << peer.Received().size() << " messages came";
  std::vector<Bytes> got = peer.Received();
  // The wait only promises at least three events; this rules out extra ones.
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ(SysEx(136, 9), got[0]) << HexDump(got[0]);
  EXPECT_EQ(kAck, got[1]) << HexDump(got[1]);
  EXPECT_EQ(kEnd, got[2]) << HexDump(got[2]);
}

TEST_F(JackBackend, OpeningADeviceThatIsNoLongerThereFails) {
  auto peer = std::make_unique<JackPeer>("peer");
  int32_t inId = IndexOf(Names(*m_services, true), "peer:src");
  int32_t outId = IndexOf(Names(*m_services, false), "peer:sink");
  ASSERT_GE(inId, 0);
  ASSERT_GE(outId, 0);
  std::unique_ptr<MidiInDevice> in;
  std::unique_ptr<MidiOutDevice> out;
  EXPECT_EQ(MIDI_ERR_BADDEVICEID, m_services->InOpen(-1, in));
  EXPECT_EQ(MIDI_ERR_BADDEVICEID, m_services->OutOpen(outId + 1000, out));

  // The ids come from a listing made while the peer lived. An id that was listed but whose port
  // has vanished gives MIDI_ERR_GONE, unlike one that was never listed.
  peer.reset();
  EXPECT_EQ(MIDI_ERR_GONE, m_services->InOpen(inId, in)) << "the port was closed";
  m_server.Stop();
  EXPECT_EQ(MIDI_ERR_GONE, m_services->InOpen(inId, in)) << "the server stopped";
  EXPECT_EQ(MIDI_ERR_GONE, m_services->OutOpen(outId, out)) << "the server stopped";
  EXPECT_EQ(nullptr, in);
  EXPECT_EQ(nullptr, out);
}

// The program's JACK clients and their ports while its devices are open.
std::vector<std::string> OurJackPorts() {
  std::vector<std::string> ports;
  jack_client_t* client = jack_client_open("lister", JackNoStartServer, nullptr);
  if (!client)
    return ports;
  // The anchored pattern leaves out the test's peers and this lister, and flags of 0 ask for ports
  // of both directions. The result is null when nothing matches, and otherwise a list ended by
  // null that jack_free has to release.
  const char** names = jack_get_ports(client, "^tamblo-", JACK_DEFAULT_MIDI_TYPE, 0);
  for (size_t i = 0; names && names[i]; ++i)
    ports.emplace_back(names[i]);
  if (names)
    jack_free(names);
  jack_client_close(client);
  return ports;
}

std::string ClientOf(const std::string& port) {
  return port.substr(0, port.find(':'));
}

// One client holds both ports, but when both are connected to the same other client: that would
// make a loop in JACK's graph, so each direction then has a client of its own. Messages go both
// ways either way.
TEST_F(JackBackend, BothPortsShareAClientUnlessTheyMeetTheSameClient) {
  JackPeer a("peer-a");
  JackPeer b("peer-b");
  struct Case {
    const char* name;
    const char* source;
    const char* target;
    bool oneClient;
  };
  for (const Case& c : {Case{"TwoPeers", "peer-a:src", "peer-b:sink", true},
                        Case{"OnePeer", "peer-a:src", "peer-a:sink", false}}) {
    SCOPED_TRACE(c.name);
    JackPeer& receiver = std::string(c.target) == "peer-b:sink" ? b : a;
    // Peers keep their events from one case to the next, so the wait below is for one more than
    // this.
    const size_t before = receiver.Received().size();
    std::unique_ptr<MidiOutDevice> out;
    ASSERT_EQ(MIDI_NOERROR, m_services->OutOpen(IndexOf(Names(*m_services, false), c.target), out));
    InBuffer buffer(300);
    OpenInput(c.source, {&buffer});

    const std::vector<std::string> ports = OurJackPorts();
    // One port for each direction; a port left open by the case before would show here.
    ASSERT_EQ(2u, ports.size());
    EXPECT_EQ(c.oneClient, ClientOf(ports[0]) == ClientOf(ports[1])) << ports[0] << " " << ports[1];

    a.Send(kAck);
    ASSERT_TRUE(WaitDone(buffer.hdr));
    EXPECT_EQ(kAck, buffer.Recorded());
    Bytes end = kEnd;
    MidiHdr hdr;
    hdr.lpData = end.data();
    hdr.dwBufferLength = static_cast<uint32_t>(end.size());
    ASSERT_EQ(MIDI_NOERROR, out->PrepareHeader(&hdr));
    ASSERT_EQ(MIDI_NOERROR, out->LongMsg(&hdr));
    ASSERT_TRUE(receiver.WaitForEvents(before + 1, 5000));
    EXPECT_EQ(kEnd, receiver.Received().back());
    EXPECT_EQ(MIDI_NOERROR, out->Close());
    // Closes the input while its buffer still exists and before the next case counts ports.
    TearDown();
  }
}

TEST(AlsaDeviceName, DropsTheNumbersAndFitsIn31Characters) {
  struct Case {
    const char* rtMidiName;
    const char* shown;
  };
  // The trailing number pair goes first, then the client's part if the rest is over 31 characters,
  // and last the end is cut. The final case keeps 31 characters, the last of them a space.
  const Case cases[] = {
      {"UM-ONE:UM-ONE MIDI 1 20:0", "UM-ONE:UM-ONE MIDI 1"},
      {"fz1-sim:in 128:0", "fz1-sim:in"},
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through Port-0"},  // 32 with the client
      {"Synth:Port A", "Synth:Port A"},
      {"Synth:Port 2 B", "Synth:Port 2 B"},  // a last word that is no client:port pair
      {"X:A port name far too long to be shown whole 24:0", "A port name far too long to be "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, AlsaDeviceName(c.rtMidiName)) << c.rtMidiName;
  }
}

TEST(ShortEventBridge, IsToldByTheBridgesName) {
  struct Case {
    const char* name;
    bool bridge;
  };
  // The bridge is recognised in either letter case, with or without the JACK prefix, and from a
  // name already cut at 31 characters, as the third one is.
  const Case cases[] = {
      {"JACK a2j:UM-ONE [20] (capture):", true}, {"a2jmidid:port", true},
      {"JACK A2J:Midi Through [14] (pla", true}, {"JACK fz1-sim:out", false},
      {"UM-ONE:UM-ONE MIDI 1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bridge, IsShortEventBridge(c.name)) << c.name;
  }
}
