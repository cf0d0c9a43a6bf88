// The Qt side of the user-interface seam: the message box, the file dialog, the question and the
// "Dump Progress" window.
#include <gtest/gtest.h>

#include <filesystem>

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include "app/dump_progress_window.h"
#include "app/qt_user_interface.h"
#include "platform/clock/cancel_request.h"
#include "tests/app/modal_script.h"
#include "tests/support/temp_dir.h"

namespace {

// Members are destroyed in reverse order: the script gives up the dialog runner first, and the
// cancel request outlives the interface that holds its address.
class QtUiTest : public testing::Test {
 protected:
  QtUiTest() { ui.SetCancelRequest(&cancel); }
  CancelRequest cancel;
  QtUserInterface ui;
  ModalScript script;
};

TEST_F(QtUiTest, MessageShowsAnyTextUnchangedWithOneOkCaptionedTamblo) {
  // Each text could be altered on its way to the screen: by being read as markup or entities, by
  // losing its line break, or by being dropped when empty or cut when long.
  const std::string texts[] = {
      "Error ,Send data a",
      "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ",
      "<b>not bold</b> &amp; <i>not italic</i>",
      "two\nlines",
      "",
      std::string(3000, 'x'),
  };
  for (const std::string& text : texts)
    ui.ShowMessage(text);
  // No answers are queued, since the script presses OK on such boxes itself. The count is asserted
  // because the loop below indexes by it.
  ASSERT_EQ(script.Seen().size(), std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i].substr(0, 40));
    const SeenDialog& seen = script.Seen()[i];
    EXPECT_EQ(seen.kind, "message");
    EXPECT_EQ(seen.title, "tamblo");
    EXPECT_EQ(seen.text, texts[i]);
    EXPECT_TRUE(seen.plainText);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
  }
}

// The open form adds "Audio files" after the three.
TEST_F(QtUiTest, FileDialogOffersTheThreeFiltersInEitherForm) {
  TempDir dir;
  const std::string chosen = dir.File("voice.fzv");
  struct Case {
    FileDialogKind kind;
    QFileDialog::AcceptMode mode;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {FileDialogKind::kOpen, QFileDialog::AcceptOpen, chosen},
      {FileDialogKind::kSave, QFileDialog::AcceptSave, chosen},
      {FileDialogKind::kOpen, QFileDialog::AcceptOpen, std::nullopt},
      {FileDialogKind::kSave, QFileDialog::AcceptSave, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.kind == FileDialogKind::kOpen ? "open" : "save")
                                    << (c.answer ? " chosen" : " cancelled"));
    // Stands in for the fixture's script during this round, with its own queue and record.
    ModalScript local;
    local.Then([&](QDialog& dialog) -> int {
      auto& files = dynamic_cast<QFileDialog&>(dialog);
      EXPECT_EQ(files.acceptMode(), c.mode);
      QStringList filters{"FZ Files (*.fz*)", "Wave files (*.wav)", "All files (*.*)"};
      if (c.kind == FileDialogKind::kOpen)
        filters << "Audio files (*.wav *.aif *.aiff *.flac *.ogg *.mp3)";
      EXPECT_EQ(files.nameFilters(), filters);
      // AnyFile accepts a name that does not exist yet. The file chosen in these cases is never
      // created.
      EXPECT_EQ(files.fileMode(), QFileDialog::AnyFile);
      EXPECT_TRUE(files.defaultSuffix().isEmpty());
      // The dialog's own question before overwriting stays switched on.
      EXPECT_FALSE(files.testOption(QFileDialog::DontConfirmOverwrite));
      EXPECT_FALSE(files.testOption(QFileDialog::ReadOnly));
      if (!c.answer)
        return QDialog::Rejected;
      files.selectFile(QString::fromStdString(*c.answer));
      return QDialog::Accepted;
    });
    std::string path = "before";
    EXPECT_EQ(ui.ChooseFile(c.kind, path), c.answer.has_value());
    // A cancelled dialog must leave the caller's path alone, so "before" has to survive.
    EXPECT_EQ(path, c.answer.value_or("before"));
  }
}

TEST_F(QtUiTest, ADanglingLinkChosenToSaveIntoIsAskedAbout) {
  TempDir dir;
  const std::string chosen = dir.File("voice.fzv");
  // The link's target does not exist, so a check that follows links would find nothing there,
  // although saving would meet an existing name. That is why a question is expected after the file
  // dialog.
  std::filesystem::create_symlink("nowhere.fzv", chosen);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    ModalScript local;
    local.ThenFile(chosen);
    local.ThenYesNo(yes);
    std::string path = "before";
    EXPECT_EQ(ui.ChooseFile(FileDialogKind::kSave, path), yes);
    // Answering No counts as a cancel: ChooseFile returns false and the path keeps its old value.
    EXPECT_EQ(path, yes ? chosen : "before");
    ASSERT_EQ(local.Kinds(), (std::vector<std::string>{"file-save", "question"}));
    EXPECT_EQ(local.Seen()[1].text, "\"" + chosen + "\" already exists. Replace it?");
  }
}

TEST_F(QtUiTest, QuestionIsAnsweredYesOrNo) {
  script.ThenYesNo(true);
  script.ThenYesNo(false);
  EXPECT_TRUE(ui.AskYesNo("\"a.fzv\" already exists. Replace it?"));
  EXPECT_FALSE(ui.AskYesNo("again?"));
  ASSERT_EQ(script.Kinds(), (std::vector<std::string>{"question", "question"}));
  EXPECT_EQ(script.Seen()[0].title, "tamblo");
  EXPECT_EQ(script.Seen()[0].text, "\"a.fzv\" already exists. Replace it?");
  // The ampersands are part of the button texts and mark the keyboard shortcuts.
  EXPECT_EQ(script.Seen()[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
}

TEST_F(QtUiTest, ProgressWindowIsCentredWithNoCloseBoxAndFollowsTheBlocks) {
  std::unique_ptr<ProgressWindow> progress = ui.CreateProgressWindow();
  ASSERT_NE(progress, nullptr);
  // The interface has no access to the widget, so the test casts down to the Qt class to reach it.
  DumpProgressWindow& window = static_cast<QtProgressWindow&>(*progress).Window();
  EXPECT_FALSE(window.isVisible());  // not before Show
  progress->SetRange(3);
  progress->Show();
  // The position and frame are checked only once the window is really on screen, because the
  // window system may settle them as it is shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle().toStdString(), "Dump Progress");
  EXPECT_FALSE(window.isModal());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowSystemMenuHint);
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // Centres are whole pixels, so rounding may shift each axis by one; the sum of both offsets may
  // therefore reach 2.
  EXPECT_LE((window.frameGeometry().center() - screenCentre).manhattanLength(), 2)
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
      << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " screen "
      << screenCentre.x() << "," << screenCentre.y();

  QProgressBar* bar = window.Bar();
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 3);
  for (int pos : {0, 1, 2}) {
    progress->SetPos(pos);
    EXPECT_EQ(bar->value(), pos);
  }

  // Neither Esc (which asks to cancel) nor the window manager's close takes it away: only the end
  // of the transfer.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(cancel.Requested());
  // Clears the request left by Esc before the close is tried.
  cancel.Clear();
  // close() returns false when the window ignores the close event.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(QtUiTest, ProgressWindowForNoBlocksShowsAnEmptyBarNotABusyOne) {
  // Nothing has to be sent in this case, yet the window is still created and shown.
  std::unique_ptr<ProgressWindow> progress = ui.CreateProgressWindow();
  progress->SetRange(0);
  progress->Show();
  QProgressBar* bar = static_cast<QtProgressWindow&>(*progress).Window().Bar();
  EXPECT_LT(bar->minimum(), bar->maximum());  // equal ends would make it a busy indicator
  // A QProgressBar that has not been given a value reports one below its minimum, so 0 here means
  // that the position was set.
  EXPECT_EQ(bar->value(), 0);
}

}  // namespace
