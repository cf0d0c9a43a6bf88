// A JACK client of the test's own with input ports that keep what arrives, for tests and the
// benchmark that play through the real program: what came, when its first sound came, and the
// cycles the server dropped.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

class JackRecorder {
 public:
  // `seconds` of room for each of `channels` input ports; nothing is allocated once it runs.
  JackRecorder(int channels, double seconds);
  ~JackRecorder();
  JackRecorder(const JackRecorder&) = delete;
  JackRecorder& operator=(const JackRecorder&) = delete;

  bool Start(const std::string& name, std::string& error);
  void Close();
  int Rate() const { return m_rate; }
  // What arrived on each port, from its first cycle on.
  std::vector<std::vector<float>> Channels() const;
  // When the first sample louder than `kSoundLevel` arrived; false when none has.
  bool FirstSound(std::chrono::steady_clock::time_point& at) const;
  int Xruns() const { return m_xruns.load(); }

  static constexpr float kSoundLevel = 1e-3f;

 private:
  static int Process(jack_nframes_t frames, void* self);
  static int Xrun(void* self);

  jack_client_t* m_client = nullptr;
  std::vector<jack_port_t*> m_ports;
  std::vector<std::vector<float>> m_samples;
  std::atomic<size_t> m_frames{0};
  std::atomic<bool> m_heard{false};
  std::atomic<int64_t> m_firstSoundNs{0};
  std::atomic<int> m_xruns{0};
  int m_rate = 0;
};
