// Playback in the Qt GUI, over a device of the test's own: View > Play (and Space, and the view's
// button) plays the file the view shows, the playhead moves and the status bar says what plays,
// Stop and Esc end it, a transfer that starts stops it; with no device a box says so; the "Audio
// Output" dialog stores its choice, and Play then uses that device.
#include <sndfile.h>
#include <QAction>
#include <QApplication>

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/audio_output_dlg.h"
#include "app/tamblo_view.h"
#include "audio/prepare_options.h"
#include "playback/player_engine.h"
#include "session/playback_control.h"
#include "sim/simulated_sampler.h"
#include "tests/app/gui_fixture.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/clocked_audio_output.h"
#include "tests/support/temp_dir.h"

namespace {

class GuiPlaybackTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    theApp.SetPlayback(
        MakePlaybackEngine(std::make_unique<ClockedAudioOutput>(m_device), DefaultSteadyClock()));
  }
  void TearDown() override {
    theApp.SetPlayback(nullptr);
    GuiFixture::TearDown();
  }
  // The frame with a 2-second sine voice opened, as from the command line.
  CMainFrame& StartWithVoice() {
    const std::string path = m_dir.File("sine.fzv");
    EXPECT_TRUE(SaveDumpFile(path, MakeVoiceDump(141, 440.0, 36000)));
    CommandLineInfo info;
    info.fileName = path;
    return Start(info);
  }
  // Lets the event loop run until `done` or `ms` have passed.
  template <typename Done>
  bool Wait(Done done, int ms = 3000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  std::shared_ptr<ClockedAudioOutput::Shared> m_device =
      std::make_shared<ClockedAudioOutput::Shared>();
  TempDir m_dir;
};

TEST_F(GuiPlaybackTest, PlayPlaysTheShownFileWithAMovingPlayheadUntilStopped) {
  CMainFrame& frame = StartWithVoice();
  const FrameActions& a = frame.Actions();
  CTambloView* view = frame.View();
  EXPECT_TRUE(view->PlayButton()->isVisible());
  EXPECT_FALSE(a.viewStop->isEnabled());

  // Space, as a user presses it in the main window.
  QTest::keyClick(&frame, Qt::Key_Space);
  ASSERT_TRUE(theApp.IsPlaying());
  EXPECT_TRUE(a.viewStop->isEnabled());
  EXPECT_TRUE(Wait([&] { return view->Playhead() > 0.1; }));
  EXPECT_TRUE(m_device->loud);
  EXPECT_EQ(frame.StatusText().toStdString().rfind("Playing SINE (voice, 36000 Hz), ", 0), 0u)
      << frame.StatusText().toStdString();
  const double before = view->Playhead();
  EXPECT_TRUE(Wait([&] { return view->Playhead() > before + 0.05; }));

  // Esc stops it: nothing else in the window takes it.
  QTest::keyClick(&frame, Qt::Key_Escape);
  EXPECT_FALSE(theApp.IsPlaying());
  EXPECT_LT(view->Playhead(), 0.0);
  EXPECT_EQ(frame.StatusText().toStdString(), "Stopped");
  EXPECT_FALSE(a.viewStop->isEnabled());

  // The view's button plays it again, and it ends by itself.
  view->PlayButton()->click();
  ASSERT_TRUE(theApp.IsPlaying());
  EXPECT_TRUE(Wait([] { return !theApp.IsPlaying(); }, 6000));
  EXPECT_EQ(frame.StatusText().toStdString(), "Played SINE: voice, 36000 Hz mono, 2.01 s");
  EXPECT_TRUE(script.MessageTexts().empty());
}

TEST_F(GuiPlaybackTest, WithNoDeviceABoxSaysSo) {
  theApp.SetPlayback(
      MakePlaybackEngine(std::make_unique<ClockedAudioOutput>(m_device, std::vector<std::string>{}),
                         DefaultSteadyClock()));
  CMainFrame& frame = StartWithVoice();
  frame.Actions().viewPlay->trigger();
  EXPECT_FALSE(theApp.IsPlaying());
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kNoAudioOutputText});
}

TEST_F(GuiPlaybackTest, ATransferThatStartsStopsPlayback) {
  CMainFrame& frame = StartWithVoice();
  frame.Actions().viewPlay->trigger();
  ASSERT_TRUE(theApp.IsPlaying());
  script.ThenFile(std::nullopt);  // the Send's open dialog, cancelled
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  EXPECT_FALSE(theApp.IsPlaying());
}

TEST_F(GuiPlaybackTest, TheAudioOutputDialogStoresTheDeviceThatPlayThenUses) {
  CMainFrame& frame = StartWithVoice();
  std::vector<std::string> listed;
  script.Then([&listed](QDialog& dialog) {
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("AudioOutputDevice"));
    for (int k = 0; combo && k < combo->count(); ++k)
      listed.push_back(combo->itemText(k).toStdString());
    combo->setCurrentIndex(2);
    return int(QDialog::Accepted);
  });
  frame.Actions().transferAudio->trigger();
  EXPECT_EQ(listed,
            (std::vector<std::string>{kDefaultAudioOutputName, "Test Speakers", "Headphones"}));
  EXPECT_EQ(StoredAudioOutput(&profile), "Headphones");
  frame.Actions().viewPlay->trigger();
  ASSERT_TRUE(theApp.IsPlaying());
  EXPECT_EQ(m_device->lastDevice, "Headphones");
  frame.Actions().viewStop->trigger();
}

}  // namespace

namespace {

TEST_F(GuiPlaybackTest, ListenPlaysTheVoiceTheChosenRateAndChannelMake) {
  CMainFrame& frame = Start();
  // Silence on the left, a sine on the right: only the right channel's voice sounds.
  const std::string song = m_dir.File("song.wav");
  ASSERT_TRUE(WriteAudio(song, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100,
                         [](int64_t n, int channel) {
                           return channel == 0 ? 0.0 : 0.5 * std::sin(0.0627 * double(n));
                         }));
  struct Heard {
    float peak = 0;
    std::string what;
  };
  std::vector<Heard> heard;
  script.ThenFile(song);
  script.Then([&](QDialog& box) {
    auto* rate = box.findChild<QComboBox*>(QStringLiteral("AudioSendRate"));
    auto* channel = box.findChild<QComboBox*>(QStringLiteral("AudioSendChannel"));
    auto* listen = box.findChild<QPushButton*>(QStringLiteral("AudioSendListen"));
    if (!rate || !channel || !listen)
      return int(QMessageBox::Cancel);
    for (const ChannelChoice wanted : {ChannelChoice::kLeft, ChannelChoice::kRight}) {
      rate->setCurrentIndex(rate->findData(9000));
      channel->setCurrentIndex(channel->findData(static_cast<int>(wanted)));
      m_device->peak = 0.0f;
      const size_t before = m_device->framesPlayed;
      listen->click();
      // A quarter of a second of what it plays.
      Wait([&] { return m_device->framesPlayed > before + 12000; });
      heard.push_back({m_device->peak.load(), theApp.Playback()->Control().WhatPlaysText()});
    }
    return int(QMessageBox::Cancel);
  });
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  ASSERT_EQ(heard.size(), 2u);
  // The left channel is silent but for the dither of the 16-bit voice; the right is the sine.
  EXPECT_LT(heard[0].peak, 3 / 32768.0f);
  EXPECT_GT(heard[1].peak, 0.4f);
  for (const Heard& h : heard)
    EXPECT_EQ(h.what, "song.wav: voice made of WAV file, 9000 Hz mono, 1.00 s");
  // The box closed: nothing plays any more.
  EXPECT_FALSE(theApp.IsPlaying());
}

}  // namespace
