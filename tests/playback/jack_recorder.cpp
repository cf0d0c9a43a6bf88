/*
 * Records what a JACK server delivers into buffers sized up front. Start opens the client,
 * registers the ports and hooks up the callbacks; from then on JACK's thread runs Process each
 * cycle, appending samples and publishing progress through atomics, which Channels and FirstSound
 * read from the test's thread. Close ends the callbacks but leaves the recording readable.
 */
#include "tests/playback/jack_recorder.h"

#include <algorithm>
#include <cmath>

// Sized for 192000 Hz because the server's rate is not known until Start: 15 seconds reserve
// 2880000 samples a port, which last 60 seconds at 48000 Hz.
JackRecorder::JackRecorder(int channels, double seconds)
    : m_samples(size_t(channels), std::vector<float>(size_t(seconds * 192000))) {}

JackRecorder::~JackRecorder() {
  Close();
}

bool JackRecorder::Start(const std::string& name, std::string& error) {
  jack_status_t status;
  m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
  if (!m_client) {
    error = "the recording client could not be opened";
    return false;
  }
  m_rate = static_cast<int>(jack_get_sample_rate(m_client));
  for (size_t c = 0; c < m_samples.size(); ++c) {
    const std::string port = "in_" + std::to_string(c + 1);
    m_ports.push_back(
        jack_port_register(m_client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
    if (!m_ports.back()) {
      error = "the recording client's port could not be made";
      return false;
    }
  }
  // Both callbacks go in before activation, since JACK refuses to set them on an active client.
  jack_set_process_callback(m_client, &JackRecorder::Process, this);
  jack_set_xrun_callback(m_client, &JackRecorder::Xrun, this);
  if (jack_activate(m_client) != 0) {
    error = "the recording client could not be activated";
    return false;
  }
  return true;
}

void JackRecorder::Close() {
  if (m_client) {
    jack_deactivate(m_client);
    jack_client_close(m_client);
  }
  // Makes a second call harmless, as when the destructor follows an explicit Close.
  m_client = nullptr;
}

int JackRecorder::Process(jack_nframes_t frames, void* self) {
  auto* recorder = static_cast<JackRecorder*>(self);
  const size_t at = recorder->m_frames.load(std::memory_order_relaxed);
  const size_t room = recorder->m_samples[0].size() - at;
  // Once the buffers fill up, the excess is dropped: with 500 samples of room, a 1024-frame cycle
  // keeps 500 and later ones none.
  const size_t n = std::min<size_t>(frames, room);
  bool loud = false;
  for (size_t c = 0; c < recorder->m_ports.size(); ++c) {
    const auto* in = static_cast<const float*>(jack_port_get_buffer(recorder->m_ports[c], frames));
    std::copy(in, in + n, recorder->m_samples[c].begin() + at);
    for (size_t k = 0; k < n && !loud; ++k)
      loud = std::fabs(in[k]) > kSoundLevel;
  }
  if (loud && !recorder->m_heard.load(std::memory_order_relaxed)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    recorder->m_firstSoundNs.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Stored after the time, with release order, so that a reader who sees the flag also sees the
    // time.
    recorder->m_heard.store(true, std::memory_order_release);
  }
  recorder->m_frames.store(at + n, std::memory_order_release);
  return 0;
}

int JackRecorder::Xrun(void* self) {
  static_cast<JackRecorder*>(self)->m_xruns.fetch_add(1);
  return 0;
}

std::vector<std::vector<float>> JackRecorder::Channels() const {
  // Pairs with the release store in Process: the first n samples are completely written, even
  // while recording goes on.
  const size_t n = m_frames.load(std::memory_order_acquire);
  std::vector<std::vector<float>> channels;
  for (const std::vector<float>& samples : m_samples)
    channels.emplace_back(samples.begin(), samples.begin() + long(n));
  return channels;
}

bool JackRecorder::FirstSound(std::chrono::steady_clock::time_point& at) const {
  if (!m_heard.load(std::memory_order_acquire))
    return false;
  at = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(m_firstSoundNs.load()));
  return true;
}
