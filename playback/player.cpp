/*
 * Plays a source on an audio output, with a decoding thread between the two. Start opens the
 * device, builds the resampler and the ring and starts that thread, which reads the source,
 * resamples it into m_pending and moves that into the ring. The device calls Render, which takes
 * samples out of the ring. The two sides meet in the ring and in atomic counters and flags: m_go
 * lets Render begin, and m_allPushed tells it that a short ring is the end of the sound.
 */
#include "playback/player.h"

#include <algorithm>
#include <cmath>

#include "audio/resampler.h"

namespace {

// What the source is read in, in its own frames.
constexpr size_t kPieceFrames = 2048;
// The ring holds this much of the device's time: the decoding thread may be held up that long
// (every core busy) before the device runs short.
constexpr double kRingSeconds = 1.0;
// How much must be ready before the stream starts.
constexpr double kPrefillSeconds = 0.2;
// How often the decoding thread looks at the ring and the device.
constexpr uint64_t kTickMs = 20;

}  // namespace

Player::Player(AudioOutput& output, Clock& clock) : m_output(output), m_clock(clock) {}

Player::~Player() {
  Stop();
}

bool Player::Start(std::unique_ptr<PlaySource> source, int deviceIndex, double fromSeconds,
                   std::string& error) {
  // A decoding thread from an earlier start still reads m_source, so it has to end before the
  // source is replaced.
  Stop();
  m_source = std::move(source);
  m_facts = m_source->Facts();
  // Two channels where the device has them: a mono voice sounds on both sides alike.
  if (!m_output.Open(deviceIndex, 2, *this, error))
    return false;
  m_open = true;
  m_deviceName = m_output.DeviceName();
  m_outRate = m_output.Rate();
  m_outChannels = m_output.Channels();
  if (m_outRate <= 0 || m_outChannels <= 0 || m_facts.rate <= 0) {
    error = "the audio output gave no rate or no channels";
    CloseOutput();
    return false;
  }
  // 1.25 s at 36000 Hz is frame 45000. m_from is then worked out from the rounded frame, so
  // Position counts from where playing really starts.
  const int64_t fromFrame =
      std::clamp<int64_t>(std::llround(fromSeconds * m_facts.rate), 0, m_facts.frames);
  m_from = double(fromFrame) / m_facts.rate;
  if (!m_source->Seek(fromFrame)) {
    error = "the file cannot be played from " + SecondsText(m_from);
    CloseOutput();
    return false;
  }
  // The sink appends to m_pending in the device's channel layout: mono is copied to every output,
  // a mono device gets the mean of the first two channels, and otherwise channels map one to one,
  // with surplus outputs silent and surplus source channels dropped.
  m_resampler = std::make_unique<Resampler>(
      m_facts.rate, m_outRate,
      [this](const float* in, size_t frames) {
        const int sourceChannels = m_facts.channels;
        const size_t at = m_pending.size();
        m_pending.resize(at + frames * m_outChannels);
        float* out = m_pending.data() + at;
        for (size_t f = 0; f < frames; ++f) {
          const float* frame = in + f * sourceChannels;
          for (int c = 0; c < m_outChannels; ++c) {
            float v;
            if (sourceChannels == 1)
              v = frame[0];
            else if (m_outChannels == 1)
              v = 0.5f * (frame[0] + frame[1]);
            else
              v = c < sourceChannels ? frame[c] : 0.0f;
            *out++ = v;
          }
        }
      },
      static_cast<unsigned>(m_facts.channels));
  if (!m_resampler->Error().empty()) {
    error = "the sound cannot be resampled to the device's rate: " + m_resampler->Error();
    CloseOutput();
    return false;
  }
  m_ring = std::make_unique<SampleRing>(size_t(kRingSeconds * m_outRate) * m_outChannels);
  m_piece.assign(kPieceFrames * m_facts.channels, 0.0f);
  m_pending.clear();
  m_pendingAt = 0;
  m_sourceDone = false;
  m_resampleFailed = false;
  m_pushedFrames = 0;
  m_go = false;
  m_allPushed = false;
  m_renderedFrames = 0;
  m_callbacks = 0;
  m_underruns = 0;
  m_stop = false;
  m_prefilled = false;
  {
    std::lock_guard<std::mutex> lock(m_problemMutex);
    m_problem.clear();
  }
  // Set before the thread starts: set later, it could overwrite a failure the thread has already
  // reported.
  m_state = PlayState::kPlaying;
  m_thread = std::thread([this] { Run(); });

  // The device starts once the start of the sound is there, so that its first periods play it.
  m_clock.WaitUntil(
      m_changed, [this] { return m_prefilled.load() || State() != PlayState::kPlaying; },
      kNoDeadline);
  // A failed decode keeps the device from being started at all. Either way the thread is joined
  // before the output closes, and the state goes back to idle.
  if (State() == PlayState::kFailed || !m_output.Start(error)) {
    if (State() == PlayState::kFailed)
      error = Problem();
    m_stop = true;
    m_wake.Notify();
    m_thread.join();
    CloseOutput();
    m_state = PlayState::kIdle;
    return false;
  }
  // Until now Render gave silence and Run kept resetting its stall timer, so a slow device start
  // is not taken for a lost device.
  m_go.store(true, std::memory_order_release);
  return true;
}

void Player::Stop() {
  m_stop = true;
  m_wake.Notify();
  // The decoding thread asks the output whether it is gone, so it must end before the output is
  // closed.
  if (m_thread.joinable())
    m_thread.join();
  CloseOutput();
  PlayState playing = PlayState::kPlaying;
  // Only a running state becomes idle: kEnded, kGone and kFailed stay readable after the stop.
  m_state.compare_exchange_strong(playing, PlayState::kIdle);
  m_changed.Notify();
}

void Player::CloseOutput() {
  if (m_open)
    m_output.Close();
  m_open = false;
  m_go = false;
}

double Player::Position() const {
  if (m_outRate <= 0)
    return 0.0;
  const double played = double(m_renderedFrames.load(std::memory_order_relaxed)) / m_outRate;
  // From 1.5 s, 48000 frames rendered at 48000 Hz give 2.5 s, capped at the source's declared
  // length.
  return std::min(m_from + played, m_facts.Seconds());
}

std::string Player::Problem() const {
  std::lock_guard<std::mutex> lock(m_problemMutex);
  return m_problem;
}

void Player::Render(float* out, size_t frames, int channels) noexcept {
  // Counted even while silent: Run takes a count that stands still for too long as a lost device.
  m_callbacks.fetch_add(1, std::memory_order_relaxed);
  const size_t wanted = frames * size_t(channels);
  size_t got = 0;
  if (m_go.load(std::memory_order_acquire) && channels == m_outChannels) {
    got = m_ring->Read(out, wanted);
    // A short read after everything has been pushed is the end of the sound, not an underrun.
    if (got < wanted && !m_allPushed.load(std::memory_order_acquire))
      m_underruns.fetch_add(1, std::memory_order_relaxed);
    m_renderedFrames.fetch_add(got / size_t(channels), std::memory_order_release);
  }
  std::fill(out + got, out + wanted, 0.0f);
}

bool Player::Decode() {
  const size_t got = m_source->Read(m_piece.data(), kPieceFrames);
  if (got == 0) {
    // The resampler may still hold the tail of the sound; flushing sends it to m_pending through
    // the sink.
    if (!m_resampler->Flush())
      m_resampleFailed = true;
    return false;
  }
  if (!m_resampler->Process(m_piece.data(), got)) {
    m_resampleFailed = true;
    return false;
  }
  return true;
}

void Player::PushPending() {
  if (m_pendingAt < m_pending.size()) {
    // The ring may take only part; m_pendingAt remembers where the next call goes on.
    const size_t n = m_ring->Write(m_pending.data() + m_pendingAt, m_pending.size() - m_pendingAt);
    m_pendingAt += n;
    m_pushedFrames += n / size_t(m_outChannels);
  }
  if (m_pendingAt == m_pending.size()) {
    m_pending.clear();
    m_pendingAt = 0;
  }
}

void Player::Finish(PlayState state, const std::string& problem) {
  {
    std::lock_guard<std::mutex> lock(m_problemMutex);
    // Stored before the state, so whoever sees the final state finds its text already there.
    m_problem = problem;
  }
  m_state.store(state, std::memory_order_release);
  m_changed.Notify();
}

void Player::Run() {
  uint64_t lastBeat = m_clock.NowMs();
  uint64_t beats = 0;
  uint64_t drainUntil = 0;
  // 9600 frames at 48000 Hz. The second bound keeps the goal below the ring's size, or it could
  // never be reached.
  const double prefillFrames =
      std::min(kPrefillSeconds * m_outRate, 0.9 * kRingSeconds * m_outRate);
  // Two device periods plus 10 ms: 1024 frames at 48000 Hz give 42 + 10 = 52 ms.
  const uint64_t drainMs =
      10 + 2000ull * uint64_t(std::max(m_output.PeriodFrames(), 1)) / uint64_t(m_outRate);
  while (!m_stop.load()) {
    // Fill the ring as far as it goes.
    for (;;) {
      PushPending();
      // Samples left over mean the ring is full; decoding more now would only make m_pending grow.
      if (!m_pending.empty() || m_sourceDone)
        break;
      if (!Decode())
        m_sourceDone = true;
    }
    if (m_resampleFailed) {
      Finish(PlayState::kFailed, "the sound could not be resampled to the device's rate");
      return;
    }
    if (m_sourceDone && m_pending.empty())
      m_allPushed.store(true, std::memory_order_release);
    if (!m_prefilled && (m_pushedFrames >= prefillFrames || m_allPushed)) {
      m_prefilled = true;
      m_changed.Notify();
    }

    const uint64_t now = m_clock.NowMs();
    if (m_go.load(std::memory_order_acquire)) {
      const uint64_t calls = m_callbacks.load(std::memory_order_relaxed);
      if (calls != beats) {
        beats = calls;
        lastBeat = now;
      }
      if (m_output.Gone() || now - lastBeat > kStallMs) {
        Finish(PlayState::kGone, "the audio output went away");
        return;
      }
      // Both counts are in device frames, so they can be compared whatever the source's rate.
      if (m_allPushed && m_renderedFrames.load(std::memory_order_acquire) >= m_pushedFrames) {
        // The last samples are with the device: give it time to play them.
        if (drainUntil == 0)
          drainUntil = now + drainMs;
        if (now >= drainUntil) {
          Finish(PlayState::kEnded, m_source->StopProblem());
          return;
        }
      }
    } else {
      lastBeat = now;
    }
    m_clock.WaitUntil(
        m_wake, [this] { return m_stop.load(); }, now + kTickMs);
  }
}
