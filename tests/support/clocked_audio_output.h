// An audio output for tests of the front ends: a device of its own thread that calls the renderer
// every 10 ms of real time, as a sound card would, and keeps what it was given. It can be made to
// have no device at all.
#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"

class ClockedAudioOutput final : public AudioOutput {
 public:
  struct Shared {
    std::atomic<int> opened{0};
    std::atomic<size_t> framesPlayed{0};
    std::atomic<bool> loud{false};  // a sample other than 0 has been played
    std::atomic<float> peak{0.0f};  // the loudest sample played
    std::string lastDevice;
  };

  explicit ClockedAudioOutput(std::shared_ptr<Shared> shared,
                              std::vector<std::string> devices = {"Test Speakers", "Headphones"})
      : m_shared(std::move(shared)), m_devices(std::move(devices)) {}
  ~ClockedAudioOutput() override { Close(); }

  std::string SystemName() override { return "the test"; }
  std::vector<AudioDevice> Devices() override {
    std::vector<AudioDevice> devices;
    for (size_t k = 0; k < m_devices.size(); ++k)
      devices.push_back({m_devices[k], 2, 48000, k == 0});
    return devices;
  }
  bool Open(int index, int channels, AudioRenderer& renderer, std::string& error) override {
    if (m_devices.empty()) {
      error = "there is no audio output device";
      return false;
    }
    m_name = m_devices[index < 0 ? 0 : size_t(index)];
    m_shared->lastDevice = m_name;
    m_channels = channels;
    m_renderer = &renderer;
    ++m_shared->opened;
    return true;
  }
  int Rate() const override { return 48000; }
  int Channels() const override { return m_channels; }
  int PeriodFrames() const override { return kPeriod; }
  std::string DeviceName() const override { return m_name; }
  bool Start(std::string&) override {
    m_running = true;
    m_thread = std::thread([this] {
      std::vector<float> period(kPeriod * size_t(m_channels));
      auto next = std::chrono::steady_clock::now();
      while (m_running) {
        m_renderer->Render(period.data(), kPeriod, m_channels);
        for (const float v : period) {
          if (v != 0.0f)
            m_shared->loud = true;
          if (std::fabs(v) > m_shared->peak)
            m_shared->peak = std::fabs(v);
        }
        m_shared->framesPlayed += kPeriod;
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
      }
    });
    return true;
  }
  void Close() override {
    m_running = false;
    if (m_thread.joinable())
      m_thread.join();
  }
  bool Gone() const override { return false; }

 private:
  static constexpr int kPeriod = 480;
  std::shared_ptr<Shared> m_shared;
  std::vector<std::string> m_devices;
  std::string m_name;
  int m_channels = 0;
  AudioRenderer* m_renderer = nullptr;
  std::atomic<bool> m_running{false};
  std::thread m_thread;
};
