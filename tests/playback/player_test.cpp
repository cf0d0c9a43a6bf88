// The ring between the decoding thread and the device, and the player over a fake device that
// the test calls back itself: what the device gets, on which channels, from where, and what the
// player makes of a device that fails to open or stops calling back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/clock/clock.h"
#include "playback/player.h"
#include "playback/sample_ring.h"
#include "playback/samples_play_source.h"

namespace {

TEST(SampleRing, KeepsOrderAcrossTheWrapAndNeverTakesMoreThanItHolds) {
  SampleRing ring(8);
  std::vector<float> out(8);
  float next = 0, expected = 0;
  for (int round = 0; round < 20; ++round) {
    const size_t n = 1 + round % 7;
    std::vector<float> in(n);
    for (float& v : in)
      v = next++;
    const size_t written = ring.Write(in.data(), n);
    next -= float(n - written);
    EXPECT_LE(ring.Available(), ring.Capacity());
    const size_t read = ring.Read(out.data(), 1 + round % 5);
    for (size_t k = 0; k < read; ++k)
      EXPECT_EQ(out[k], expected++);
  }
  EXPECT_EQ(ring.Write(std::vector<float>(100).data(), 100), ring.Free() == 0 ? 0u : ring.Free());
}

// A device at 48000 Hz that plays only when the test calls Pump; Open can be made to fail.
class FakeOutput final : public AudioOutput {
 public:
  explicit FakeOutput(int channels = 2) : m_deviceChannels(channels) {}
  std::string SystemName() override { return "fake"; }
  std::vector<AudioDevice> Devices() override {
    return {{"fake out", m_deviceChannels, 48000, true}};
  }
  bool Open(int, int channels, AudioRenderer& renderer, std::string& error) override {
    if (failOpen) {
      error = "busy";
      return false;
    }
    m_channels = std::min(channels, m_deviceChannels);
    m_renderer = &renderer;
    return true;
  }
  int Rate() const override { return 48000; }
  int Channels() const override { return m_channels; }
  int PeriodFrames() const override { return 256; }
  std::string DeviceName() const override { return "fake out"; }
  bool Start(std::string&) override { return true; }
  void Close() override { m_renderer = nullptr; }
  bool Gone() const override { return false; }

  // One period, appended to what was played.
  void Pump() {
    std::vector<float> period(256 * size_t(m_channels));
    if (m_renderer)
      m_renderer->Render(period.data(), 256, m_channels);
    played.insert(played.end(), period.begin(), period.end());
  }

  bool failOpen = false;
  std::vector<float> played;

 private:
  int m_deviceChannels;
  int m_channels = 0;
  AudioRenderer* m_renderer = nullptr;
};

PlayFacts FactsAt48k(int channels) {
  PlayFacts facts;
  facts.name = "ramp";
  facts.kind = "test";
  facts.rate = 48000;
  facts.channels = channels;
  return facts;
}

// Pumps until the player has ended, for ten seconds at most (a sleep may be far longer than
// asked for, or far shorter, on some systems).
void PlayToTheEnd(Player& player, FakeOutput& output) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (player.State() == PlayState::kPlaying && std::chrono::steady_clock::now() < until) {
    output.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(Player, GivesTheDeviceEverySampleOnceLaidOutOnItsChannels) {
  // The source's rate is the device's: the samples come through untouched.
  std::vector<int16_t> samples(3000);
  for (size_t k = 0; k < samples.size(); ++k)
    samples[k] = static_cast<int16_t>(k * 7 % 20000 - 10000);
  struct Case {
    int deviceChannels;
    double from;
  };
  for (const Case c : {Case{2, 0.0}, Case{1, 0.0}, Case{2, 0.03125}}) {
    SCOPED_TRACE(std::to_string(c.deviceChannels) + " channels from " + std::to_string(c.from));
    FakeOutput output(c.deviceChannels);
    Player player(output, DefaultSteadyClock());
    std::string error;
    ASSERT_TRUE(player.Start(MakeSamplesPlaySource(FactsAt48k(1), samples), -1, c.from, error))
        << error;
    PlayToTheEnd(player, output);
    EXPECT_EQ(player.State(), PlayState::kEnded);
    EXPECT_EQ(player.Problem(), "");
    EXPECT_DOUBLE_EQ(player.Position(), samples.size() / 48000.0);
    const size_t skip = size_t(c.from * 48000);
    size_t at = 0;
    while (at < output.played.size() && output.played[at] == 0.0f)
      ++at;
    at -= at % size_t(c.deviceChannels);
    ASSERT_LT(at + 4, output.played.size());
    for (size_t k = skip; k < samples.size(); ++k)
      for (int ch = 0; ch < c.deviceChannels; ++ch, ++at)
        ASSERT_FLOAT_EQ(output.played[at], samples[k] / 32768.0f) << "frame " << k;
    for (; at < output.played.size(); ++at)
      ASSERT_EQ(output.played[at], 0.0f) << "after the end";
    EXPECT_EQ(player.Underruns(), 0u);
  }
}

TEST(Player, ResamplesToTheDevicesRateKeepingPitchAndLength) {
  PlayFacts facts = FactsAt48k(1);
  facts.rate = 9000;
  std::vector<int16_t> sine(9000);
  for (size_t k = 0; k < sine.size(); ++k)
    sine[k] = static_cast<int16_t>(
        std::lround(16000 * std::sin(2 * std::numbers::pi * 440 * k / 9000.0)));
  FakeOutput output(1);
  Player player(output, DefaultSteadyClock());
  std::string error;
  ASSERT_TRUE(player.Start(MakeSamplesPlaySource(facts, sine), -1, 0.0, error)) << error;
  PlayToTheEnd(player, output);
  ASSERT_EQ(player.State(), PlayState::kEnded);
  size_t first = 0, last = 0, crossings = 0;
  for (size_t k = 1; k < output.played.size(); ++k) {
    if (std::fabs(output.played[k]) > 1e-3f) {
      first = first ? first : k;
      last = k;
    }
    crossings += output.played[k - 1] < 0 && output.played[k] >= 0;
  }
  EXPECT_NEAR(double(last - first) / 48000, 1.0, 0.01);
  EXPECT_NEAR(double(crossings), 440.0, 2.0);
}

TEST(Player, SaysWhyItCouldNotStartAndLeavesNothingOpen) {
  FakeOutput output;
  output.failOpen = true;
  Player player(output, DefaultSteadyClock());
  std::string error;
  EXPECT_FALSE(player.Start(MakeSamplesPlaySource(FactsAt48k(1), std::vector<int16_t>(100)), -1,
                            0.0, error));
  EXPECT_EQ(error, "busy");
  EXPECT_EQ(player.State(), PlayState::kIdle);
}

TEST(Player, ADeviceThatStopsCallingBackIsGone) {
  FakeOutput output;
  Player player(output, DefaultSteadyClock());
  std::string error;
  ASSERT_TRUE(player.Start(MakeSamplesPlaySource(FactsAt48k(1), std::vector<int16_t>(480000, 99)),
                           -1, 0.0, error));
  output.Pump();
  const auto from = std::chrono::steady_clock::now();
  DefaultSteadyClock().WaitUntil(
      player.Changed(), [&player] { return player.State() != PlayState::kPlaying; },
      DefaultSteadyClock().NowMs() + 5000);
  const auto took = std::chrono::steady_clock::now() - from;
  EXPECT_EQ(player.State(), PlayState::kGone);
  EXPECT_EQ(player.Problem(), "the audio output went away");
  EXPECT_GE(took, std::chrono::milliseconds(Player::kStallMs));
  EXPECT_LT(took, std::chrono::milliseconds(Player::kStallMs + 150));
}

TEST(Player, StopEndsItAtOnceWhereverItIs) {
  FakeOutput output;
  Player player(output, DefaultSteadyClock());
  std::string error;
  ASSERT_TRUE(player.Start(MakeSamplesPlaySource(FactsAt48k(1), std::vector<int16_t>(480000, 99)),
                           -1, 0.0, error));
  output.Pump();
  const auto from = std::chrono::steady_clock::now();
  player.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::milliseconds(50));
  EXPECT_EQ(player.State(), PlayState::kIdle);
  const size_t before = output.played.size();
  output.Pump();
  for (size_t k = before; k < output.played.size(); ++k)
    ASSERT_EQ(output.played[k], 0.0f);
}

}  // namespace
