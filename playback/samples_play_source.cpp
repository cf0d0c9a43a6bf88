/*
 * Serves 16-bit samples held in memory as one channel of floats, from a position that Seek sets
 * and Read advances.
 */
#include "playback/samples_play_source.h"

#include <algorithm>

namespace {

class SamplesPlaySource final : public PlaySource {
 public:
  SamplesPlaySource(PlayFacts facts, std::vector<int16_t> samples)
      : m_facts(std::move(facts)), m_samples(std::move(samples)) {
    // The samples decide these two, whatever the caller filled in; the rate stays the caller's.
    m_facts.channels = 1;
    m_facts.frames = static_cast<int64_t>(m_samples.size());
  }
  const PlayFacts& Facts() const override { return m_facts; }
  bool Seek(int64_t frame) override {
    // Kept from 0 to the count, or the subtraction in Read would wrap; at the count Read gives 0.
    m_at = static_cast<size_t>(std::clamp<int64_t>(frame, 0, m_facts.frames));
    return true;
  }
  size_t Read(float* out, size_t frames) override {
    const size_t n = std::min(frames, m_samples.size() - m_at);
    // -32768 becomes -1.0 and 32767 just under 1.0.
    for (size_t k = 0; k < n; ++k)
      out[k] = m_samples[m_at + k] / 32768.0f;
    m_at += n;
    return n;
  }
  std::string StopProblem() const override { return ""; }

 private:
  PlayFacts m_facts;
  std::vector<int16_t> m_samples;
  size_t m_at = 0;
};

}  // namespace

std::unique_ptr<PlaySource> MakeSamplesPlaySource(PlayFacts facts, std::vector<int16_t> samples) {
  return std::make_unique<SamplesPlaySource>(std::move(facts), std::move(samples));
}
