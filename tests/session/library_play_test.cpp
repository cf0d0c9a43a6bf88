// The Library window's Play/Stop over the main window's playback: one playback at a time whoever
// starts it, the window's button, status line and playhead follow only what it started, and a
// failure is said in a box.
#include "session/library_play.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock/clock.h"
#include "playback/player_engine.h"
#include "sim/simulated_sampler.h"
#include "tests/support/clocked_audio_output.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

class LibraryPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = dir.File("a.fzv");
    b = dir.File("b.fzv");
    ASSERT_TRUE(SaveDumpFile(a, MakeVoiceDump(200, 440.0, 36000)));
    ASSERT_TRUE(SaveDumpFile(b, MakeVoiceDump(200, 220.0, 18000)));
  }
  // Ticks until the playhead has moved past the start (the device calls back every 10 ms).
  PlaybackView TickUntilMoved() {
    PlaybackView tick;
    for (int k = 0; k < 200; ++k) {
      tick = playback.Tick(ui);
      if (!tick.playing || tick.playhead > 0.0)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return tick;
  }

  TempDir dir;
  std::string a, b;
  std::shared_ptr<ClockedAudioOutput::Shared> device =
      std::make_shared<ClockedAudioOutput::Shared>();
  GuiPlayback playback{
      MakePlaybackEngine(std::make_unique<ClockedAudioOutput>(device), DefaultSteadyClock())};
  ScriptedUserInterface ui;
};

TEST_F(LibraryPlayTest, PlaysTheEntryAndTheSecondPressStopsIt) {
  ASSERT_TRUE(LibraryPlayOrStop(playback, a, nullptr, ui));
  const LibraryPlayView shown = LibraryPlayShown(playback, TickUntilMoved(), {});
  EXPECT_TRUE(shown.playing);
  EXPECT_EQ(shown.path, a);
  EXPECT_GT(shown.playhead, 0.0);
  EXPECT_EQ(shown.statusText.rfind("Playing SINE (voice, 36000 Hz), ", 0), 0u) << shown.statusText;
  // The playhead belongs to the waveform of the entry that plays, not to another one selected.
  EXPECT_EQ(LibraryPlayheadFor(shown, a), shown.playhead);
  EXPECT_LT(LibraryPlayheadFor(shown, b), 0.0);
  EXPECT_GT(device->framesPlayed.load(), 0u);

  EXPECT_FALSE(LibraryPlayOrStop(playback, a, nullptr, ui));
  EXPECT_FALSE(playback.Playing());
  const LibraryPlayView after = LibraryPlayShown(playback, playback.Tick(ui), shown);
  EXPECT_FALSE(after.playing);
  EXPECT_LT(after.playhead, 0.0);
  EXPECT_EQ(after.statusText, "Stopped");
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LibraryPlayTest, OnePlaybackAtATimeWhoeverStartsIt) {
  // The main view plays; the library's Play takes over rather than stopping the view's.
  ASSERT_TRUE(playback.Play(b, nullptr, ui));
  EXPECT_FALSE(LibraryPlayShown(playback, playback.Tick(ui), {}).playing);
  ASSERT_TRUE(LibraryPlayOrStop(playback, a, nullptr, ui));
  EXPECT_EQ(playback.Origin(), PlaybackOrigin::kLibrary);
  LibraryPlayView shown = LibraryPlayShown(playback, TickUntilMoved(), {});
  ASSERT_TRUE(shown.playing);
  EXPECT_EQ(shown.path, a);
  // Pressing the library's Play on another entry while one plays stops it (the button says Stop).
  EXPECT_FALSE(LibraryPlayOrStop(playback, b, nullptr, ui));
  EXPECT_FALSE(playback.Playing());

  // The library plays; the main view's Play takes over, and the window no longer says it plays.
  ASSERT_TRUE(LibraryPlayOrStop(playback, a, nullptr, ui));
  shown = LibraryPlayShown(playback, TickUntilMoved(), {});
  ASSERT_TRUE(playback.Play(b, nullptr, ui));
  const LibraryPlayView after = LibraryPlayShown(playback, TickUntilMoved(), shown);
  EXPECT_TRUE(playback.Playing());
  EXPECT_FALSE(after.playing);
  EXPECT_EQ(after.statusText, "Stopped");
  EXPECT_LT(LibraryPlayheadFor(after, a), 0.0);
  // and later ticks leave the window's status line alone.
  EXPECT_EQ(LibraryPlayShown(playback, playback.Tick(ui), after).statusText, "");
  playback.Stop();
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LibraryPlayTest, FailuresAreSaidInABox) {
  struct Case {
    const char* what;
    bool device;
    bool missingFile;
    const char* message;  // null: any message naming the file
  };
  const Case cases[] = {
      {"no output device", false, false, kNoAudioOutputText},
      {"the entry's file is gone", true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiPlayback local(MakePlaybackEngine(
        std::make_unique<ClockedAudioOutput>(device, c.device
                                                         ? std::vector<std::string>{"Test Speakers"}
                                                         : std::vector<std::string>{}),
        DefaultSteadyClock()));
    ScriptedUserInterface boxes;
    const std::string path = c.missingFile ? dir.File("gone.fzv") : a;
    EXPECT_FALSE(LibraryPlayOrStop(local, path, nullptr, boxes));
    EXPECT_FALSE(local.Playing());
    EXPECT_FALSE(LibraryPlayShown(local, local.Tick(boxes), {}).playing);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    if (c.message)
      EXPECT_EQ(boxes.Messages()[0], c.message);
    else
      EXPECT_NE(boxes.Messages()[0].find("gone.fzv"), std::string::npos) << boxes.Messages()[0];
  }
}

}  // namespace
