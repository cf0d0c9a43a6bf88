/*
 * Opens a source for each play, checks it, and hands it to one player over one audio output. A
 * source that did not open, holds nothing or would start past its end is refused before the player
 * is called, so a sound already playing goes on. The other calls pass straight to the player, or
 * to the output for the system's name and its devices.
 */
#include "playback/player_engine.h"

#include "playback/open_play_source.h"
#include "playback/player.h"

namespace {

// An output that is never there, for a build or system without one.
class NoAudioOutput final : public AudioOutput {
 public:
  std::string SystemName() override { return ""; }
  std::vector<AudioDevice> Devices() override { return {}; }
  bool Open(int, int, AudioRenderer&, std::string& error) override {
    error = "there is no audio output device";
    return false;
  }
  int Rate() const override { return 0; }
  int Channels() const override { return 0; }
  int PeriodFrames() const override { return 0; }
  std::string DeviceName() const override { return ""; }
  bool Start(std::string&) override { return false; }
  void Close() override {}
  bool Gone() const override { return false; }
};

class PlayerEngine final : public PlaybackEngine {
 public:
  // A null output is replaced here, so the rest of the class never tests for one.
  PlayerEngine(std::unique_ptr<AudioOutput> output, Clock& clock)
      : m_output(output ? std::move(output) : std::make_unique<NoAudioOutput>()),
        m_player(*m_output, clock) {}
  ~PlayerEngine() override { m_player.Stop(); }

  std::string SystemName() override { return m_output->SystemName(); }
  std::vector<AudioDevice> Devices() override { return m_output->Devices(); }
  bool PlayFile(const std::string& path, double fromSeconds, int device,
                std::string& error) override {
    return Start(OpenPlaySource(path, error), fromSeconds, device, error);
  }
  bool PlayPreparedVoice(const std::string& path, const PrepareOptions& options, int device,
                         std::string& error) override {
    return Start(OpenPreparedVoiceSource(path, options, error), 0.0, device, error);
  }
  void Stop() override { m_player.Stop(); }
  PlayState State() const override { return m_player.State(); }
  WakeSignal& Changed() override { return m_player.Changed(); }
  double Position() const override { return m_player.Position(); }
  PlayFacts Facts() const override { return m_player.Facts(); }
  std::string DeviceName() const override { return m_player.DeviceName(); }
  int OutputRate() const override { return m_player.OutputRate(); }
  uint64_t Underruns() const override { return m_player.Underruns(); }
  std::string Problem() const override { return m_player.Problem(); }

 private:
  bool Start(std::unique_ptr<PlaySource> source, double fromSeconds, int device,
             std::string& error) {
    // `error` stays as the opener left it.
    if (!source)
      return false;
    const PlayFacts& facts = source->Facts();
    if (facts.frames <= 0) {
      error = "\"" + facts.name + "\" holds no sound to play.";
      return false;
    }
    // The end itself counts as too late: 2.0 into a sound of 2.0 seconds leaves nothing to play. A
    // negative start passes this test and reaches the player as it is.
    if (fromSeconds >= facts.Seconds()) {
      error = "It cannot be played from " + SecondsText(fromSeconds) + ": it lasts " +
              SecondsText(facts.Seconds()) + ".";
      return false;
    }
    return m_player.Start(std::move(source), device, fromSeconds, error);
  }

  // Declared before the player, which is given a reference to it: built first and destroyed last.
  std::unique_ptr<AudioOutput> m_output;
  Player m_player;
};

}  // namespace

std::unique_ptr<PlaybackEngine> MakePlaybackEngine(std::unique_ptr<AudioOutput> output,
                                                   Clock& clock) {
  return std::make_unique<PlayerEngine>(std::move(output), clock);
}
