// Transfer > Receive Into Library... driven through the Qt GUI against the simulated sampler: the
// folder asked for, the dumps it sends received into it as the command line's archive names and
// writes them, one progress window up while it waits, whose Cancel stops it, and the summary.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "app/dump_progress_window.h"
#include "midi/midi_endpoint.h"
#include "session/gui_simulator.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

DumpProgressWindow* ProgressWindowShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<DumpProgressWindow*>(top); window && window->isVisible())
      return window;
  return nullptr;
}

class GuiArchiveTest : public GuiFixture {
 protected:
  TempDir dir;
};

TEST_F(GuiArchiveTest, ReceivesEachDumpUntilCancelAndSaysWhatCame) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const std::string folder = dir.File("library");
  std::filesystem::create_directory(folder);
  script.ThenFile(folder);

  // The four dumps come at once; then the archive waits, its window up, until Cancel.
  int waitsSeen = 0;
  bool cancelled = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    DumpProgressWindow* window = ProgressWindowShown();
    if (!window || cancelled)
      return;
    // Between dumps the window and the status bar say what it waits for.
    const QString waiting = QStringLiteral("waiting for the next dump (Cancel to stop)");
    if (frame.StatusText() == waiting && window->Text()->text() == waiting)
      ++waitsSeen;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files += entry.path().extension() != ".partial";
    if (files == 4 && waitsSeen > 2) {
      cancelled = true;
      window->CancelButton()->click();
    }
  });
  watch.start();
  frame.Actions().transferArchive->trigger();
  theApp.WaitForTransfer();
  watch.stop();

  ASSERT_TRUE(cancelled);
  EXPECT_FALSE(ProgressWindowShown());
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "message", "message"}));
  const std::vector<std::string> texts = script.MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], kGetPromptText);  // once, not once a dump
  EXPECT_TRUE(texts[1].starts_with("Archive: 4 received, 0 duplicates, 0 failed; ")) << texts[1];
  EXPECT_EQ(frame.StatusText().toStdString(), texts[1]);

  EXPECT_EQ(HexDump(ReadWholeFile(folder + "/SINE.fzv")), [&] {
    const std::string path = dir.File("expected.fzv");
    EXPECT_TRUE(SaveDumpFile(path, MakeVoiceDump()));
    return HexDump(ReadWholeFile(path));
  }());
  std::vector<std::string> kinds;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    kinds.push_back(entry.path().filename().string().substr(0, 4));
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"SINE", "bank", "effe", "full"}));
  EXPECT_TRUE(frame.Actions().transferArchive->isEnabled());
}

TEST_F(GuiArchiveTest, NoFolderChosenReceivesNothing) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  script.ThenFile(std::nullopt);
  frame.Actions().transferArchive->trigger();
  theApp.WaitForTransfer();
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open"}));
  EXPECT_EQ(frame.StatusText(), QStringLiteral("Ready"));
}

}  // namespace
