// A GUI's playback as session/ works it out: a device that goes away while it plays is said in
// one box, however often the front end's timer ticks after it (the tick that runs while that box
// is up included), and the status bar says so.
#include "session/gui_playback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock/clock.h"
#include "playback/player_engine.h"
#include "sim/simulated_sampler.h"
#include "tests/support/clocked_audio_output.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

// A device that plays for a moment and then says it has gone (unplugged).
class VanishingOutput final : public AudioOutput {
 public:
  explicit VanishingOutput(std::shared_ptr<ClockedAudioOutput::Shared> shared)
      : m_inner(std::move(shared)) {}
  std::string SystemName() override { return m_inner.SystemName(); }
  std::vector<AudioDevice> Devices() override { return m_inner.Devices(); }
  bool Open(int index, int channels, AudioRenderer& renderer, std::string& error) override {
    return m_inner.Open(index, channels, renderer, error);
  }
  int Rate() const override { return m_inner.Rate(); }
  int Channels() const override { return m_inner.Channels(); }
  int PeriodFrames() const override { return m_inner.PeriodFrames(); }
  std::string DeviceName() const override { return m_inner.DeviceName(); }
  bool Start(std::string& error) override {
    m_started = std::chrono::steady_clock::now();
    return m_inner.Start(error);
  }
  void Close() override { m_inner.Close(); }
  bool Gone() const override {
    return std::chrono::steady_clock::now() > m_started + std::chrono::milliseconds(100);
  }

 private:
  ClockedAudioOutput m_inner;
  std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::time_point::max();
};

TEST(GuiPlayback, ADeviceThatGoesAwayIsSaidOnceInABox) {
  TempDir dir;
  const std::string voice = dir.File("long.fzv");
  ASSERT_TRUE(SaveDumpFile(voice, MakeVoiceDump(200, 440.0, 36000)));
  GuiPlayback playback(MakePlaybackEngine(
      std::make_unique<VanishingOutput>(std::make_shared<ClockedAudioOutput::Shared>()),
      DefaultSteadyClock()));
  ScriptedUserInterface ui;
  ASSERT_TRUE(playback.Play(voice, nullptr, ui));
  PlaybackView shown;
  for (int k = 0; k < 300 && (shown = playback.Tick(ui)).playing; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(shown.playing);
  EXPECT_EQ(shown.statusText, "The audio output went away");
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(playback.Tick(ui).statusText, "");
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"The audio output went away while it played."});
}

}  // namespace
