// Seeing and stopping a transfer in the GUI: the progress line on the fake clock, Cancel (the
// button, Esc, and closing the main window) at a chosen block of a Get and of a Send over the
// paced cable, what the view and the status bar then say, and a file dropped on the window.
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/dump_progress_window.h"
#include "app/modal_dialog.h"
#include "app/tamblo_view.h"
#include "app/waveform_painter.h"
#include "files/file_naming.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "platform/midi/loopback_backend.h"
#include "session/gui_simulator.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

// Finds the window among the application's top-level widgets, since a test that triggers an action
// holds no pointer to it. A hidden window does not count, so null also tells a test that a
// finished transfer has put its window away.
DumpProgressWindow* ProgressWindowShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<DumpProgressWindow*>(top); window && window->isVisible())
      return window;
  return nullptr;
}

// Gets the expected bytes by saving the dump with the program's own SaveDumpFile and reading the
// file back. Each call writes the same expected.bin in `dir`, so a test must not use that name for
// a file of its own.
std::vector<uint8_t> DumpFileBytes(const SimDump& dump, const TempDir& dir) {
  const std::string path = dir.File("expected.bin");
  EXPECT_TRUE(SaveDumpFile(path, dump));
  return ReadWholeFile(path);
}

// The min matters: resize with a larger n would pad a short file with zeros, and a comparison
// would then show bytes the file never had.
std::vector<uint8_t> Head(std::vector<uint8_t> bytes, size_t n) {
  bytes.resize(std::min(n, bytes.size()));
  return bytes;
}

class TransferControlTest : public GuiFixture {
 protected:
  void TearDown() override {
    // theApp outlives the single test, so a request left set here could reach the transfer of the
    // next one.
    theApp.Cancel().Clear();
    GuiFixture::TearDown();
  }

  // Runs `command`; once the progress bar stands at `position` (the block of that index has
  // gone), `act` runs on the window, from inside the transfer's wait as a user's click would.
  void RunAndActAt(QAction* command, int position,
                   const std::function<void(DumpProgressWindow&)>& act) {
    // Set before `act` runs, because `act` may open a nested event loop, as the quit question
    // does, in which this timer fires again. Without it the action would be repeated at every
    // tick.
    bool acted = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // The bar holds the index of the last block done, so position 1 means that two blocks have
      // gone. A tick may come after the bar has moved on, so a higher value counts too.
      DumpProgressWindow* window = ProgressWindowShown();
      if (acted || !window || window->Bar()->value() < position)
        return;
      acted = true;
      act(*window);
    });
    poll.start();
    command->trigger();
    theApp.WaitForTransfer();
    poll.stop();
    EXPECT_TRUE(acted) << "the transfer ended before block " << position;
  }

  TempDir dir;
};

TEST_F(TransferControlTest, TheProgressLineFollowsTheFakeClock) {
  FakeClock clock;
  ui.SetClock(&clock);
  std::unique_ptr<ProgressWindow> progress = ui.CreateProgressWindow();
  DumpProgressWindow& window = static_cast<QtProgressWindow&>(*progress).Window();
  progress->SetRange(74);
  progress->Show();
  EXPECT_EQ(window.Text()->text().toStdString(), "Block 0 of 74");
  clock.Advance(700);
  // SetPos takes the index of the block just done, so 0 reads as block 1. After this single block
  // the line gives no rate or time yet.
  progress->SetPos(0);
  EXPECT_EQ(window.Text()->text().toStdString(), "Block 1 of 74");
  // Brings the clock to 8696 ms in all. Twelve blocks of 1024 bytes are 12 KB, and 12 / 8.696 s
  // gives 1.38 KB/s. The 62 blocks left, at about 725 ms each, take 44.9 s, shown as 0:45.
  clock.Advance(8696 - 700);
  progress->SetPos(11);
  EXPECT_EQ(window.Text()->text().toStdString(), "Block 12 of 74 - 1.38 KB/s - 0:45 left");
  EXPECT_EQ(window.Bar()->value(), 11);

  // Esc is Cancel: the request is made, the window stays until the transfer has ended.
  EXPECT_FALSE(theApp.Cancel().Requested());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(theApp.Cancel().Requested());
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.CancelButton()->isEnabled());
  EXPECT_EQ(window.Text()->text().toStdString(), "Stopping the transfer...");
}

TEST_F(TransferControlTest, CancelAtAChosenBlockOfAGetKeepsThePartAndLeavesTheFileAlone) {
  // Paced at the wire rate, so that the polling timer sees the bar at block 1 while blocks are
  // still to come; unpaced, the dump could be over first.
  GuiSimulator simulator(SimulatorOptions{true});
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const SimDump voice = MakeVoiceDump(3);
  simulator.SetDumpToSend(voice);
  const std::string piano = dir.File("piano.fzv");
  // The target exists beforehand with other content, which shows that a stopped Get writes under
  // the partial name and leaves the target alone.
  const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
  WriteWholeFile(piano, before);

  script.ThenFile(piano);
  RunAndActAt(frame.Actions().transferGet, 1,
              [](DumpProgressWindow& w) { w.CancelButton()->click(); });

  const std::string partial = PartialNameOf(piano);
  EXPECT_EQ(frame.StatusText().toStdString(),
            "Cancelled: 2 of 4 blocks received, kept in \"piano.fzv.partial\".");
  EXPECT_EQ(frame.View()->Lines().join('\n').toStdString(), frame.StatusText().toStdString());
  // No message beyond the prompt: the user asked for it.
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-save", "message"}));
  EXPECT_EQ(ReadWholeFile(piano), before);
  const std::vector<uint8_t> kept = ReadWholeFile(partial);
  EXPECT_EQ(kept.size(), 2 * kDumpBlockSize);
  EXPECT_EQ(HexDump(Head(kept, 2 * kDumpBlockSize)),
            HexDump(Head(DumpFileBytes(voice, dir), 2 * kDumpBlockSize)));
  EXPECT_EQ(ProgressWindowShown(), nullptr);
  // The request is cleared by the end of the transfer. The Get below relies on that, as a request
  // still set could stop it too.
  EXPECT_FALSE(theApp.Cancel().Requested());

  // The devices were let go: the next Get opens them again and gets the whole voice.
  script.ThenFile(dir.File("again"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  // The name was given without an extension; for a voice dump the Get adds .fzv.
  EXPECT_EQ(ReadWholeFile(dir.File("again.fzv")), DumpFileBytes(voice, dir));
  EXPECT_EQ(frame.StatusText().toStdString(), "Received 4 blocks into again.fzv");
}

TEST_F(TransferControlTest, CancelAtAChosenBlockOfASendStopsSending) {
  GuiSimulator simulator(SimulatorOptions{true});
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const std::string piano = dir.File("piano.fzv");
  ASSERT_TRUE(SaveDumpFile(piano, MakeVoiceDump(3)));

  script.ThenFile(piano);
  RunAndActAt(frame.Actions().transferSend, 1,
              [](DumpProgressWindow& w) { w.CancelButton()->click(); });
  EXPECT_EQ(frame.StatusText().toStdString(), "Cancelled: 2 of 4 blocks sent.");
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "message"}));
  // The sampler lists a dump only once it is complete, so the two blocks that reached it leave the
  // list empty, and the whole Send below makes it one.
  EXPECT_TRUE(simulator.Session().Sampler().ReceivedDumps().empty());

  // And the next Send goes through whole.
  script.ThenFile(piano);
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  EXPECT_EQ(frame.StatusText().toStdString(), "Sent 4 blocks from piano.fzv");
  ASSERT_EQ(simulator.Session().Sampler().ReceivedDumps().size(), 1u);
}

TEST_F(TransferControlTest, ClosingTheMainWindowDuringATransferAsksAndStopsItOnYes) {
  GuiSimulator simulator(SimulatorOptions{true});
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  simulator.SetDumpToSend(MakeVoiceDump(8));
  script.ThenFile(dir.File("piano"));
  script.ThenYesNo(false);
  script.ThenYesNo(true);
  // Both close calls run inside the transfer's own wait and take the queued answers in order, No
  // and then Yes. The window may not go from under a running transfer, so its closing is checked
  // only after this call has returned.
  RunAndActAt(frame.Actions().transferGet, 1, [&](DumpProgressWindow&) {
    EXPECT_FALSE(frame.close());  // no: the transfer goes on
    EXPECT_FALSE(theApp.Cancel().Requested());
    EXPECT_FALSE(frame.close());  // yes: stopped, and the window closes once it has ended
    EXPECT_TRUE(theApp.Cancel().Requested());
  });
  EXPECT_EQ(script.MessageTexts(),
            (std::vector<std::string>{kGetPromptText, "A transfer is running. Stop it and quit?",
                                      "A transfer is running. Stop it and quit?"}));
  EXPECT_FALSE(frame.isVisible());
  // Quitting ends the Get as Cancel does: what arrived is kept under the partial name, and the
  // real name never appears.
  EXPECT_TRUE(std::filesystem::exists(dir.File("piano.fzv.partial")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("piano.fzv")));
}

TEST_F(TransferControlTest, AQuitQuestionLeftOpenDoesNotStopAPacedGet) {
  GuiSimulator simulator(SimulatorOptions{true});
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  simulator.SetDumpToSend(MakeVoiceDump(8));  // some 6 s at the wire rate
  script.ThenFile(dir.File("piano"));
  // The user leaves the question open for two and a half seconds (some three blocks on the wire),
  // then answers No.
  int atOpen = -1, atAnswer = -1;
  // Stands in for the user at the question. The nested loop keeps timers and events running as an
  // open dialog would, so the transfer can go on beneath it. At about 725 ms a block, 2.5 s is
  // some 3.4 blocks; the check below asks for 2, which leaves room for a slow machine.
  script.Then([&](QDialog&) {
    atOpen = ProgressWindowShown()->Bar()->value();
    QEventLoop wait;
    QTimer::singleShot(2500, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_NE(ProgressWindowShown(), nullptr);
    // The window may be gone if the transfer ended meanwhile; -1 then makes the block count below
    // fail without a null pointer being followed.
    atAnswer = ProgressWindowShown() ? ProgressWindowShown()->Bar()->value() : -1;
    return static_cast<int>(QMessageBox::No);
  });
  RunAndActAt(frame.Actions().transferGet, 1, [&](DumpProgressWindow&) {
    EXPECT_FALSE(frame.close());
    EXPECT_FALSE(theApp.Cancel().Requested());
  });
  EXPECT_EQ(script.MessageTexts(),
            (std::vector<std::string>{kGetPromptText, "A transfer is running. Stop it and quit?"}));
  // The blocks went on arriving, acknowledged at the wire's pace, while it was open.
  EXPECT_GE(atAnswer - atOpen, 2) << atOpen << " -> " << atAnswer;
  EXPECT_EQ(frame.StatusText().toStdString(), "Received 9 blocks into piano.fzv");
  EXPECT_TRUE(frame.isVisible());
}

TEST_F(TransferControlTest, TheProgressWindowsCloseCancelsAndTheStatusBarSaysWhatRuns) {
  GuiSimulator simulator(SimulatorOptions{true});
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  simulator.SetDumpToSend(MakeVoiceDump(3));
  // An old text in the status bar, so that what `during` picks up must have been put there by the
  // running transfer.
  frame.SetStatusText("Sent 9 blocks from old.fzv");
  std::string during;
  script.ThenFile(dir.File("piano"));
  RunAndActAt(frame.Actions().transferGet, 1, [&](DumpProgressWindow& window) {
    during = frame.StatusText().toStdString();
    EXPECT_FALSE(window.close());  // the window manager's close box
    EXPECT_TRUE(theApp.Cancel().Requested());
    EXPECT_EQ(window.Text()->text().toStdString(), "Stopping the transfer...");
  });
  EXPECT_EQ(during, "Receiving\u2026");
  EXPECT_EQ(frame.StatusText().toStdString(),
            "Cancelled: 2 of 4 blocks received, kept in \"piano.fzv.partial\".");
  EXPECT_EQ(ProgressWindowShown(), nullptr);

  // A Send names its file once it is chosen.
  const std::string song = dir.File("song.fzv");
  ASSERT_TRUE(SaveDumpFile(song, MakeVoiceDump(3)));
  script.ThenFile(song);
  // Here the action only reads the status bar, so the Send runs on to its end. Position 0 is
  // enough, as the file is chosen before the first block goes.
  RunAndActAt(frame.Actions().transferSend, 0,
              [&](DumpProgressWindow&) { during = frame.StatusText().toStdString(); });
  EXPECT_EQ(during, "Sending song.fzv to the FZ-1");
  EXPECT_EQ(frame.StatusText().toStdString(), "Sent 4 blocks from song.fzv");
}

TEST_F(TransferControlTest, EscInTheMainWindowStopsAGetThatAwaitsTheSampler) {
  // A cable with nothing at its far end: the header would be awaited for the whole time limit.
  LoopbackMidiServices cable;
  UseMidiServices(cable);
  g_nMidiInDev = 0;
  g_nMidiOutDev = 0;
  CMainFrame& frame = Start();
  script.ThenFile(dir.File("piano"));
  // Queued before the Get is triggered and delivered by the event loop that runs while the Get
  // waits. The key goes to the main window, not to the progress window, so it is the frame's own
  // answer to Esc that is tested.
  QTimer::singleShot(100, [&] { QTest::keyClick(&frame, Qt::Key_Escape); });
  const auto start = std::chrono::steady_clock::now();
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kGetPromptText});  // no time-out
  EXPECT_EQ(frame.StatusText().toStdString(), "Cancelled: nothing received.");
  // With no block received there is nothing to keep, so no partial file is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("piano.fzv.partial")));
}

TEST_F(TransferControlTest, TheViewShowsAVoiceABankAndAFailure) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  EXPECT_EQ(frame.View()->Lines(), QStringList{QString::fromUtf8(kEmptyViewText)});
  EXPECT_TRUE(frame.View()->WaveformArea().isEmpty());

  // Eight wave blocks of 512 samples are 4096 samples; at 36000 Hz that is 0.114 s, shown as 0.11
  // s. The parameter block makes it 9 blocks.
  simulator.SetDumpToSend(MakeVoiceDump(8));
  script.ThenFile(dir.File("voice"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  EXPECT_EQ(frame.StatusText().toStdString(), "Received 9 blocks into voice.fzv");
  EXPECT_EQ(frame.View()->Lines(), (QStringList{"voice.fzv", "voice dump file, new style",
                                                "1 voice, 0 banks, 8 wave blocks - 9 blocks",
                                                "Voice \"SINE\" - 36000 Hz - 0.11 s"}));
  EXPECT_EQ(frame.View()->Content().waveform.SampleCount(), 8u * 512u);
  const QRect area = frame.View()->WaveformArea();
  EXPECT_FALSE(area.isEmpty());
  EXPECT_TRUE(frame.View()->contentsRect().contains(area));

  simulator.SetDumpToSend(MakeBankDump());
  script.ThenFile(dir.File("strings"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  EXPECT_EQ(frame.View()->Lines(), (QStringList{"strings.fzb", "bank dump file, new style",
                                                "2 voices, 1 bank, 4 wave blocks - 6 blocks"}));
  // The area is empty again for the bank, although the voice before it had a waveform on show.
  EXPECT_TRUE(frame.View()->WaveformArea().isEmpty());

  // A checksum error in the second block: the block before it is kept, and said to be.
  simulator.SetDumpToSend(MakeVoiceDump(8));
  simulator.Session().Sampler().SetFault(SimFault::kWrongChecksum, 1 + 16 * 1);
  script.ThenFile(dir.File("bad"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  // The block with the error is not counted, so the partial file holds just the one good block
  // before it.
  const std::string failed = "Failed: 1 of 9 blocks received, kept in \"bad.fzv.partial\".";
  EXPECT_EQ(frame.StatusText().toStdString(), failed);
  EXPECT_EQ(frame.View()->Lines(), QStringList{QString::fromStdString(failed)});
  EXPECT_EQ(ReadWholeFile(dir.File("bad.fzv.partial")).size(), kDumpBlockSize);
}

TEST_F(TransferControlTest, TheWaveformRedrawsToTheViewsNewSize) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  simulator.SetDumpToSend(MakeVoiceDump(8));
  script.ThenFile(dir.File("voice"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  CTambloView& view = *frame.View();
  view.setParent(nullptr);  // free of the main window's fixed size
  // The voice has 4096 samples, so even at 300 pixels each column stands for more than ten of them
  // and has something to draw. The second, narrower size would show up a drawing kept from the
  // first.
  for (const QSize size : {QSize(300, 200), QSize(120, 160)}) {
    view.resize(size);
    const QRect area = view.WaveformArea();
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    EXPECT_FALSE(area.isEmpty());
    EXPECT_LT(view.width() - area.width(), 30);  // the whole width, less the margins
    // Painted: every column of the area has ink in it.
    const QImage image = view.grab().toImage();
    // The colour match is exact: a column passes only with a pixel of the pure waveform colour,
    // and a blended edge does not count.
    for (int x = area.left(); x <= area.right(); ++x) {
      bool ink = false;
      for (int y = area.top(); y <= area.bottom() && !ink; ++y)
        ink = image.pixelColor(x, y) == kWaveformColor;
      ASSERT_TRUE(ink) << "column " << x;
    }
  }
  // Handed back so that the frame owns the view again and destroys it with its other children.
  view.setParent(&frame);
  frame.setCentralWidget(&view);
}

TEST_F(TransferControlTest, ADroppedFileIsSentWithoutTheOpenDialog) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const std::string piano = dir.File("piano.fzv");
  ASSERT_TRUE(SaveDumpFile(piano, MakeVoiceDump(2)));

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(piano))});
  // sendEvent hands each event straight to the frame and returns once it is handled. The events
  // keep only a pointer to `mime`, so it must outlive both.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &drop);
  theApp.WaitForTransfer();

  EXPECT_EQ(script.Kinds(), std::vector<std::string>{"message"});
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kSendPromptText});
  ASSERT_EQ(simulator.Session().Sampler().ReceivedDumps().size(), 1u);
  EXPECT_EQ(frame.StatusText().toStdString(), "Sent 3 blocks from piano.fzv");
  EXPECT_EQ(frame.View()->Lines().front().toStdString(), "piano.fzv");

  // The next Send asks for its file again.
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  // No file was queued for this dialog and no second prompt follows it, so this Send ended there.
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"message", "file-open"}));
}

TEST_F(TransferControlTest, AfterAnAudioFileSentAsAVoiceTheViewSaysWhatWasSent) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const std::string flac = dir.File("Song.flac");
  // The file is made by sox, which has to be installed; without it the assertion ends the test
  // before anything is sent.
  ASSERT_EQ(std::system(
                ("sox -r 36000 -n -r 36000 -c 1 -b 16 " + flac + " synth 0.1 sine 440 2>/dev/null")
                    .c_str()),
            0);
  script.ThenFile(flac);
  script.ThenYesNo(true);  // make it a voice
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  // At 36000 Hz, 0.1 s of sound is 3600 frames, which need eight blocks of 512 with the last one
  // barely used. The 0.10 s in the view comes from those 3600 frames; the 4096 of the full blocks
  // would read 0.11 s.
  ASSERT_EQ(simulator.Session().Sampler().ReceivedDumps().size(), 1u);
  // 3600 frames: the parameter block and 8 wave blocks.
  EXPECT_EQ(frame.StatusText().toStdString(), "Sent 9 blocks from Song.flac");
  // The view shows the voice that was sent, with its waveform.
  EXPECT_EQ(frame.View()->Lines(),
            (QStringList{"Song.flac", "Audio file, sent as the voice made of it",
                         "1 voice, 0 banks, 8 wave blocks - 9 blocks",
                         "Voice \"Song\" - 36000 Hz - 0.10 s"}));
}

TEST_F(TransferControlTest, AMessageBoxIsWideEnoughForItsCaption) {
  Start();
  int width = 0, needed = 0;
  // Measures each box without showing it; adjustSize gives it the size its layout asks for. Ok
  // ends both calls, the yes-no question included.
  SetModalDialogRunner([&](QDialog& dialog) {
    dialog.adjustSize();
    width = dialog.width();
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    needed = MinimumBoxWidthForCaption(caption.horizontalAdvance(dialog.windowTitle()),
                                       caption.height());
    return int(QMessageBox::Ok);
  });
  // With texts this short, the caption and not the message decides how wide the box must be.
  ui.ShowMessage("OK");
  EXPECT_GE(width, needed);
  ui.AskYesNo("?");
  EXPECT_GE(width, needed);
  // The runner holds `width` and `needed` by reference, so it has to go before they do.
  SetModalDialogRunner({});
}

}  // namespace
