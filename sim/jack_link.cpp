#include "sim/jack_link.h"

#include <jack/midiport.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Big enough for a whole dump in flight many times over; the protocol keeps one message there.
constexpr size_t kRingSize = 1 << 20;
// 10 bits a byte at 31250 baud.
constexpr uint64_t kWireUsPerByte = 320;

// What precedes each message in the ring towards the host.
struct OutRecord {
  uint64_t dueUs;
  uint32_t size;
};

void IgnoreJackText(const char*) {}

}  // namespace

JackLink::JackLink() {
  m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

JackLink::~JackLink() {
  Close();
  if (m_wakeFd >= 0)
    close(m_wakeFd);
}

bool JackLink::Open(const std::string& clientName, bool paced, std::string& error) {
  jack_set_error_function(IgnoreJackText);
  jack_set_info_function(IgnoreJackText);
  m_paced = paced;
  if (m_wakeFd < 0) {
    error = "cannot make an event descriptor";
    return false;
  }
  jack_status_t status;
  m_client =
      jack_client_open(clientName.c_str(),
                       static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
  if (!m_client) {
    error = (status & JackNameNotUnique) ? "the JACK client name \"" + clientName + "\" is taken"
                                         : "no JACK server is running";
    return false;
  }
  m_fromHost = jack_ringbuffer_create(kRingSize);
  m_toHost = jack_ringbuffer_create(kRingSize);
  m_inPort = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  m_outPort = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (!m_fromHost || !m_toHost || !m_inPort || !m_outPort) {
    error = "cannot register the MIDI ports";
    Close();
    return false;
  }
  jack_set_process_callback(m_client, &JackLink::Process, this);
  jack_set_port_connect_callback(m_client, &JackLink::PortConnect, this);
  jack_on_shutdown(m_client, &JackLink::Shutdown, this);
  if (jack_activate(m_client) != 0) {
    error = "cannot activate the JACK client";
    Close();
    return false;
  }
  return true;
}

void JackLink::Close() {
  if (m_client) {
    LetLastEventsBeRead();
    jack_client_close(m_client);
    m_client = nullptr;
    m_inPort = m_outPort = nullptr;
  }
  if (m_fromHost)
    jack_ringbuffer_free(m_fromHost);
  if (m_toHost)
    jack_ringbuffer_free(m_toHost);
  m_fromHost = m_toHost = nullptr;
}

// What went out in our last cycles sits in our port's buffer until the host's client has run: in
// a cycle of the graph (the host's one client both feeds us and reads us) it may run after us
// only in the next cycle. So a few of our cycles pass before the port goes. Bounded, for a server
// that stalls; this runs once, as the program ends.
void JackLink::LetLastEventsBeRead() {
  if (m_serverGone.load())
    return;
  const jack_nframes_t rate = jack_get_sample_rate(m_client);
  const jack_nframes_t frames = jack_get_buffer_size(m_client);
  const useconds_t periodUs =
      rate > 0 ? static_cast<useconds_t>(uint64_t{frames} * 1000000 / rate) + 1 : 10000;
  const uint64_t target = m_cycles.load() + 3;
  for (int waited = 0; m_cycles.load() < target && !m_serverGone.load() && waited < 200; ++waited)
    usleep(periodUs);
}

std::string JackLink::InPortName() const {
  return m_inPort ? jack_port_name(m_inPort) : "";
}

std::string JackLink::OutPortName() const {
  return m_outPort ? jack_port_name(m_outPort) : "";
}

void JackLink::Wake() {
  uint64_t one = 1;
  ssize_t ignored = write(m_wakeFd, &one, sizeof one);
  (void)ignored;
}

void JackLink::ClearWake() {
  uint64_t count;
  ssize_t ignored = read(m_wakeFd, &count, sizeof count);
  (void)ignored;
}

void JackLink::TakeReceived(std::vector<uint8_t>& bytes) {
  if (!m_fromHost)
    return;
  size_t available = jack_ringbuffer_read_space(m_fromHost);
  size_t start = bytes.size();
  bytes.resize(start + available);
  jack_ringbuffer_read(m_fromHost, reinterpret_cast<char*>(bytes.data() + start), available);
}

bool JackLink::OutputIdle() const {
  return !m_toHost || jack_ringbuffer_read_space(m_toHost) == 0;
}

void JackLink::SendToHost(const uint8_t* data, size_t size) {
  if (!m_toHost || size == 0)
    return;
  OutRecord record{0, static_cast<uint32_t>(size)};
  if (m_paced) {
    m_wireFreeUs = std::max<uint64_t>(m_wireFreeUs, jack_get_time()) + size * kWireUsPerByte;
    record.dueUs = m_wireFreeUs;
  }
  if (jack_ringbuffer_write_space(m_toHost) < sizeof record + size)
    return;  // the ring is full: the bytes are lost, as on a cable that is not read
  // The record goes in with its bytes; the reader takes neither until both are there.
  jack_ringbuffer_write(m_toHost, reinterpret_cast<const char*>(&record), sizeof record);
  jack_ringbuffer_write(m_toHost, reinterpret_cast<const char*>(data), size);
}

int JackLink::Process(jack_nframes_t frames, void* self) {
  auto* link = static_cast<JackLink*>(self);
  bool wake = false;
  link->ProcessInput(frames, wake);
  link->ProcessOutput(frames, wake);
  link->m_cycles.fetch_add(1);
  if (wake)
    link->Wake();
  return 0;
}

void JackLink::ProcessInput(jack_nframes_t frames, bool& wake) {
  void* buffer = jack_port_get_buffer(m_inPort, frames);
  uint32_t count = jack_midi_get_event_count(buffer);
  for (uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0)
      continue;
    if (jack_ringbuffer_write_space(m_fromHost) < event.size)
      continue;  // the ring is full: the event is lost
    jack_ringbuffer_write(m_fromHost, reinterpret_cast<const char*>(event.buffer), event.size);
    wake = true;
  }
}

void JackLink::ProcessOutput(jack_nframes_t frames, bool& wake) {
  void* buffer = jack_port_get_buffer(m_outPort, frames);
  jack_midi_clear_buffer(buffer);
  uint64_t now = jack_get_time();
  bool sent = false;
  OutRecord record;
  while (jack_ringbuffer_peek(m_toHost, reinterpret_cast<char*>(&record), sizeof record) ==
             sizeof record &&
         jack_ringbuffer_read_space(m_toHost) >= sizeof record + record.size) {
    if (record.dueUs > now)
      break;
    jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, record.size);
    if (!event && sent)
      break;  // this period's buffer is full; the rest goes in the next
    jack_ringbuffer_read_advance(m_toHost, sizeof record);
    if (event) {
      jack_ringbuffer_read(m_toHost, reinterpret_cast<char*>(event), record.size);
      sent = true;
    } else {
      // Larger than a whole period's MIDI buffer: it would never go out.
      jack_ringbuffer_read_advance(m_toHost, record.size);
    }
  }
  if (sent && jack_ringbuffer_read_space(m_toHost) == 0)
    wake = true;
}

void JackLink::PortConnect(jack_port_id_t a, jack_port_id_t b, int connect, void* self) {
  auto* link = static_cast<JackLink*>(self);
  if (!link->m_client)
    return;
  jack_port_t* out = link->m_outPort;
  if (jack_port_by_id(link->m_client, a) != out && jack_port_by_id(link->m_client, b) != out)
    return;
  if (connect) {
    link->m_outputConnections.fetch_add(1);
    link->m_outputConnected.store(true);
  } else if (link->m_outputConnections.fetch_sub(1) <= 0) {
    link->m_outputConnections.store(0);
  }
  link->Wake();
}

void JackLink::Shutdown(void* self) {
  auto* link = static_cast<JackLink*>(self);
  link->m_serverGone.store(true);
  link->Wake();
}
