// Send and Get driven through the GUI against the simulated sampler, the dialogs answered by
// script: what reaches the file and the sampler, and how the windows behave while it runs.
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/dump_progress_window.h"
#include "app/run_gui.h"
#include "app/tamblo_view.h"
#include "midi/midi_endpoint.h"
#include "session/gui_simulator.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

// Counts what happens to the progress windows and the view while a transfer runs.
class WindowWatch : public QObject {
 public:
  WindowWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~WindowWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  int progressShown = 0;
  int paints = 0;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Show && dynamic_cast<DumpProgressWindow*>(receiver))
      ++progressShown;
    if (event->type() == QEvent::Paint &&
        (dynamic_cast<QProgressBar*>(receiver) || dynamic_cast<CTambloView*>(receiver)))
      ++paints;
    return false;
  }
};

bool AnyProgressWindowLeft() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (dynamic_cast<DumpProgressWindow*>(top))
      return true;
  return false;
}

// A click on the button of `command`, and the transfer it starts run to its end.
void ClickToolbarButton(CMainFrame& frame, QAction* command) {
  static_cast<QToolButton*>(frame.ToolBar()->widgetForAction(command))->click();
  theApp.WaitForTransfer();
}

std::vector<uint8_t> DumpFileBytes(const SimDump& dump, const TempDir& dir) {
  const std::string path = dir.File("expected.bin");
  EXPECT_TRUE(SaveDumpFile(path, dump));
  return ReadWholeFile(path);
}

class GuiTransferTest : public GuiFixture {
 protected:
  TempDir dir;
};

TEST_F(GuiTransferTest, GetThenSendAVoiceThroughTheToolbar) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const SimDump voice = MakeVoiceDump(3);
  simulator.SetDumpToSend(voice);
  WindowWatch watch;

  script.ThenFile(dir.File("got"));
  ClickToolbarButton(frame, frame.Actions().transferGet);
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-save", "message"}));
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kGetPromptText});
  const std::string got = dir.File("got.fzv");
  const std::vector<uint8_t> expected = DumpFileBytes(voice, dir);
  const std::vector<uint8_t> written = ReadWholeFile(got);
  EXPECT_EQ(written, expected) << HexDump(written);
  EXPECT_EQ(watch.progressShown, 1);
  EXPECT_FALSE(AnyProgressWindowLeft());

  ModalScript send;
  send.ThenFile(got);
  ClickToolbarButton(frame, frame.Actions().transferSend);
  EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "message"}));
  EXPECT_EQ(send.MessageTexts(), std::vector<std::string>{kSendPromptText});
  const std::vector<SimDump> received = simulator.Session().Sampler().ReceivedDumps();
  ASSERT_EQ(received.size(), 1u);
  const std::vector<uint8_t> arrived = DumpFileBytes(received[0], dir);
  EXPECT_EQ(arrived, expected) << HexDump(arrived);
  EXPECT_EQ(watch.progressShown, 2);
  EXPECT_FALSE(AnyProgressWindowLeft());
}

TEST_F(GuiTransferTest, CancelledGetLeavesTheSimulatorReadyForTheNext) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  simulator.SetDumpToSend(MakeVoiceDump(1));
  script.ThenFile(std::nullopt);
  ClickToolbarButton(frame, frame.Actions().transferGet);
  script.ThenFile(dir.File("second"));
  ClickToolbarButton(frame, frame.Actions().transferGet);
  // The sampler's user starts the dump only after the prompt, so the cancelled Get leaves nothing
  // unread behind and says nothing.
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-save", "file-save", "message"}));
  EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{kGetPromptText}));
  EXPECT_EQ(ReadWholeFile(dir.File("second.fzv")), DumpFileBytes(MakeVoiceDump(1), dir));
}

TEST_F(GuiTransferTest, WhileATransferRunsWindowsPaintTakeNoInputAndTheMainWindowStays) {
  GuiSimulator simulator(SimulatorOptions{true});  // at the wire rate: the Get takes a while
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  simulator.SetDumpToSend(MakeVoiceDump(1));
  WindowWatch watch;

  int ticks = 0, closesRefused = 0, progressSeen = 0;
  bool commandsOff = true;
  QTimer during;
  during.setInterval(20);
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (!theApp.IsTransferRunning())
      return;
    ++ticks;
    if (!frame.close())
      ++closesRefused;
    if (AnyProgressWindowLeft())
      ++progressSeen;
    commandsOff = commandsOff && !frame.Actions().transferSend->isEnabled();
    // A click and a key that would each open a dialog at once if they were taken.
    QWidget* send = frame.ToolBar()->widgetForAction(frame.Actions().transferSend);
    QTest::mouseClick(send, Qt::LeftButton);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    frame.View()->update();
  });
  during.start();
  script.ThenFile(dir.File("slow"));
  ClickToolbarButton(frame, frame.Actions().transferGet);
  during.stop();

  EXPECT_GT(ticks, 5);
  EXPECT_EQ(closesRefused, ticks);
  EXPECT_GT(progressSeen, 0);
  EXPECT_TRUE(commandsOff);
  EXPECT_GT(watch.paints, 0);
  // Nothing that was clicked or typed meanwhile ran, then or afterwards. Each close asked whether
  // to stop the transfer, and was told no.
  QCoreApplication::processEvents();
  std::vector<std::string> kinds = script.Kinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "question"), ticks);
  kinds.erase(std::remove(kinds.begin(), kinds.end(), "question"), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"file-save", "message"}));
  EXPECT_EQ(ReadWholeFile(dir.File("slow.fzv")), DumpFileBytes(MakeVoiceDump(1), dir));
  EXPECT_TRUE(frame.Actions().transferSend->isEnabled());
  EXPECT_TRUE(frame.close());
}

TEST_F(GuiTransferTest, ASendOfMoreThanTenMinutesOnTheWireIsConfirmedFirst) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  // 830 wave blocks and the parameters: 831 blocks, 608 s at the wire's speed.
  const std::string longVoice = dir.File("long.fzv");
  ASSERT_TRUE(SaveDumpFile(longVoice, MakeVoiceDump(830)));
  const std::string shortVoice = dir.File("short.fzv");
  ASSERT_TRUE(SaveDumpFile(shortVoice, MakeVoiceDump(800)));
  const std::string question =
      "\"long.fzv\" is 831 blocks, 831 KB: 0:10:09 at the MIDI wire's speed. Send it?";
  struct Case {
    const char* name;
    const std::string& file;
    std::optional<bool> yes;  // none: no question
    size_t received;
  };
  const Case cases[] = {
      {"no", longVoice, false, 0},
      {"yes", longVoice, true, 1},
      {"under ten minutes", shortVoice, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript send;
    send.ThenFile(c.file);
    if (c.yes)
      send.ThenYesNo(*c.yes);
    ClickToolbarButton(frame, frame.Actions().transferSend);
    std::vector<std::string> kinds = {"file-open"};
    if (c.yes)
      kinds.push_back("question");
    if (c.yes.value_or(true))
      kinds.push_back("message");  // the sampler's prompt comes after the question
    EXPECT_EQ(send.Kinds(), kinds);
    if (c.yes) {
      ASSERT_GE(send.Seen().size(), 2u);
      EXPECT_EQ(send.Seen()[1].text, question);
    }
    EXPECT_EQ(simulator.Session().Sampler().ReceivedDumps().size(), c.received);
    // The sampler's prompt says how long the dump takes on the wire.
    if (c.yes.value_or(true)) {
      ASSERT_FALSE(send.Seen().empty());
      EXPECT_EQ(send.Seen().back().text, kSendPromptText);
      EXPECT_EQ(send.Seen().back().informative,
                c.yes ? "831 blocks, 831 KB, 0:10:09 at the MIDI wire's speed"
                      : "801 blocks, 801 KB, 0:09:47 at the MIDI wire's speed");
    }
  }
}

TEST(RunGui, WithTheSimulatorAGetWorksAndClosingTheWindowEndsTheRun) {
  TempDir dir;
  ModalScript script;
  script.ThenFile(dir.File("voice"));
  QTimer::singleShot(0, [] {
    CMainFrame* frame = theApp.MainFrame();
    ASSERT_NE(frame, nullptr);
    ClickToolbarButton(*frame, frame->Actions().transferGet);
    frame->close();
  });
  GuiStartOptions options;
  options.run.simulator = true;
  char name[] = "tamblo";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunGui(1, argv, options), kExitOk);
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-save", "message"}));
  EXPECT_EQ(ReadWholeFile(dir.File("voice.fzv")), DumpFileBytes(MakeVoiceDump(), dir));
  EXPECT_EQ(theApp.GivenMidiServices(), nullptr);
}

}  // namespace
