// Plays one source through an audio output: a thread of its own reads the source, resamples it to
// the device's rate (soxr) and lays it out on the device's channels into a lock-free ring, which
// the device's callback empties. The same thread watches the device: a stream that ends, or a
// device that stops calling back (its server killed), changes the state and wakes the waiter.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/clock/clock.h"
#include "playback/play_source.h"
#include "playback/playback_engine.h"
#include "playback/sample_ring.h"

class Resampler;

class Player : private AudioRenderer {
 public:
  // How long a running device may go without calling back before it counts as gone.
  static constexpr uint64_t kStallMs = 300;

  Player(AudioOutput& output, Clock& clock);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Opens device `deviceIndex` (-1: the system's default), moves to `fromSeconds` and starts;
  // returns once the stream runs with the start of the sound ready for its first period. False
  // with the reason in `error`, and nothing left open. A player plays one source at a time: a
  // Start while one plays stops that one first.
  bool Start(std::unique_ptr<PlaySource> source, int deviceIndex, double fromSeconds,
             std::string& error);
  // Stops and closes the device; the state goes to kIdle unless it had ended otherwise. Any
  // thread but the device's.
  void Stop();

  PlayState State() const { return m_state.load(std::memory_order_acquire); }
  // Notified whenever the state changes (from the player's thread).
  WakeSignal& Changed() { return m_changed; }
  // Seconds into the source of what the device has been given so far.
  double Position() const;
  // What plays; valid from a successful Start on.
  const PlayFacts& Facts() const { return m_facts; }
  std::string DeviceName() const { return m_deviceName; }
  int OutputRate() const { return m_outRate; }
  int OutputChannels() const { return m_outChannels; }
  // Periods the device asked for before the ring had the samples for them.
  uint64_t Underruns() const { return m_underruns.load(std::memory_order_relaxed); }
  // After kEnded: where the source stopped short, if it did; after kGone or kFailed: why.
  std::string Problem() const;

 private:
  void Render(float* out, size_t frames, int channels) noexcept override;
  void Run();
  // One piece from the source through the resampler into m_pending; false at the source's end.
  bool Decode();
  void PushPending();
  void Finish(PlayState state, const std::string& problem);
  void CloseOutput();

  AudioOutput& m_output;
  Clock& m_clock;
  std::unique_ptr<PlaySource> m_source;
  std::unique_ptr<Resampler> m_resampler;
  std::unique_ptr<SampleRing> m_ring;
  PlayFacts m_facts;
  std::string m_deviceName;
  int m_outRate = 0;
  int m_outChannels = 0;
  double m_from = 0.0;
  std::thread m_thread;

  // The decoding thread's own.
  std::vector<float> m_piece;
  std::vector<float> m_pending;  // laid out for the device, not yet in the ring
  size_t m_pendingAt = 0;
  bool m_sourceDone = false;
  bool m_resampleFailed = false;
  uint64_t m_pushedFrames = 0;

  // Shared with the callback.
  std::atomic<bool> m_go{false};
  std::atomic<bool> m_allPushed{false};
  std::atomic<uint64_t> m_renderedFrames{0};
  std::atomic<uint64_t> m_callbacks{0};
  std::atomic<uint64_t> m_underruns{0};

  std::atomic<PlayState> m_state{PlayState::kIdle};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_prefilled{false};
  WakeSignal m_changed;
  WakeSignal m_wake;  // wakes the decoding thread for a Stop
  mutable std::mutex m_problemMutex;
  std::string m_problem;
  bool m_open = false;
};
