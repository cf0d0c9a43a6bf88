// The main window: its menus, toolbar, status bar and keys, and where each command leads.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/about_dlg.h"
#include "app/single_doc_template.h"
#include "app/tamblo_doc.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using MainWindowTest = GuiFixture;

// Starts the real main window under GuiFixture and checks it from the outside: texts, states, and
// the dialogs each command brings up. No dialog waits for a person: a test queues the answers on
// the script, then fires an action, button or key, and afterwards reads which dialogs were seen.
// The answer has to be queued first, since the command runs into the dialog at once. Menus,
// toolbar and keys are compared with the actions of FrameActions, so a command is followed to one
// place however it was given.
std::string Plain(const QString& text) {
  return text.toStdString();
}

TEST_F(MainWindowTest, MenusHoldTheCommandsAndTheirTexts) {
  CMainFrame& frame = Start();
  const FrameActions& a = frame.Actions();
  struct Item {
    std::string menu, item;
    QAction* action;
    // Left out for the commands without keys and for the items found in the menus.
    std::string keys = {};
  };
  // In the order of the menus, since the comparison below goes by position.
  const std::vector<Item> expected = {
      {"&File", "E&xit", a.appExit},
      {"&View", "&Toolbar", a.viewToolbar},
      {"&View", "&Status Bar", a.viewStatusBar},
      {"&View", "&Play", a.viewPlay, "Space"},
      {"&View", "S&top", a.viewStop, "Esc"},
      {"&View", "&Library\u2026", a.viewLibrary, "Ctrl+L"},
      {"&Transfer", "&Send Sample to FZ", a.transferSend},
      {"&Transfer", "&Get Sample from FZ", a.transferGet},
      {"&Transfer", "&Receive Into Library\u2026", a.transferArchive},
      {"&Transfer", "&MIDI Settings...", a.transferMidi},
      {"&Transfer", "&Audio Output...", a.transferAudio},
      {"&Help", "&About tamblo...", a.appAbout},
  };
  // Read from the live menu bar. A separator is an action as well, so adding one to a menu changes
  // the count.
  std::vector<Item> found;
  for (QAction* menuAction : frame.menuBar()->actions())
    for (QAction* action : menuAction->menu()->actions())
      found.push_back({Plain(menuAction->text()), Plain(action->text()), action});
  // Must stop the test on a mismatch, because the loop uses the positions of one list to index the
  // other.
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].item);
    EXPECT_EQ(found[i].menu, expected[i].menu);
    EXPECT_EQ(found[i].item, expected[i].item);
    // The same object, not merely an equal text, so triggering it in other tests is the same as
    // choosing the menu item.
    EXPECT_EQ(found[i].action, expected[i].action);
    // The program's own commands have no keys; playback's have one each, the Library window Ctrl+L.
    EXPECT_EQ(Plain(QKeySequence::listToString(found[i].action->shortcuts())), expected[i].keys);
  }
  struct Prompt {
    QAction* action;
    const char* prompt;
  };
  for (const Prompt& p :
       {Prompt{a.transferSend, "Transfer a sound file to FZ"},
        Prompt{a.transferGet, "Transfer a sound file from FZ"},
        Prompt{a.transferMidi, "Set MIDI driver"},
        Prompt{a.appAbout, "Display program information, version number and copyright"},
        Prompt{a.appExit, "Quit the application; prompts to save documents"},
        Prompt{a.viewToolbar, "Show or hide the toolbar"},
        Prompt{a.viewStatusBar, "Show or hide the status bar"}}) {
    SCOPED_TRACE(p.prompt);
    // The status tip is the text that the status bar shows while the item is pointed at.
    EXPECT_EQ(Plain(p.action->statusTip()), p.prompt);
  }
}

TEST_F(MainWindowTest, ToolbarHasSendGetAndAboutAsTheMenuCommands) {
  CMainFrame& frame = Start();
  QToolBar* toolbar = frame.ToolBar();
  const QList<QAction*> actions = toolbar->actions();
  ASSERT_EQ(actions.size(), 3);  // and so no separators
  const FrameActions& a = frame.Actions();
  QAction* const commands[] = {a.transferSend, a.transferGet, a.appAbout};
  const char* tooltips[] = {"Send", "Receive", "About"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(tooltips[i]);
    // The very action of the menu item: one command, one handler.
    EXPECT_EQ(actions[i], commands[i]);
    EXPECT_EQ(Plain(actions[i]->toolTip()), tooltips[i]);
    EXPECT_FALSE(actions[i]->icon().isNull());
    EXPECT_FALSE(actions[i]->isSeparator());
  }
  EXPECT_EQ(toolbar->iconSize(), QSize(16, 15));
  EXPECT_TRUE(toolbar->isMovable());
  EXPECT_TRUE(toolbar->isFloatable());
  for (Qt::ToolBarArea area :
       {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
    EXPECT_TRUE(toolbar->isAreaAllowed(area));
    // Adding a toolbar that the window already has moves it, so the one toolbar goes round all
    // four sides.
    frame.addToolBar(area, toolbar);
    EXPECT_EQ(frame.toolBarArea(toolbar), area);
  }
  // Right was the last side tried, and the toolbar stays there.
  EXPECT_EQ(frame.toolBarArea(toolbar), Qt::RightToolBarArea);
}

TEST_F(MainWindowTest, WindowIsFixedCentredAndCaptionedTamblo) {
  CMainFrame& frame = Start();
  const Qt::WindowFlags flags = frame.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  // Equal limits are what keep the user from resizing the window.
  EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // The same rule that layout_rules_test.cpp works through: on a screen of 1024 by 768 the window
  // is at 341, 256 and measures 341 by 256.
  EXPECT_EQ(frame.CreatedRect(), MainFrameRect(screen.width(), screen.height()));
  const QRect outer = frame.frameGeometry();
  // The rectangle covers the outer frame, title bar and borders included, so the area inside may
  // be smaller.
  EXPECT_EQ(outer, QRect(frame.CreatedRect().left, frame.CreatedRect().top,
                         frame.CreatedRect().width, frame.CreatedRect().height));
  EXPECT_EQ(Plain(frame.windowTitle()), "tamblo");
  EXPECT_FALSE(frame.windowIcon().isNull());
}

TEST_F(MainWindowTest, StatusBarHasOnePaneThatSaysReadyBetweenPrompts) {
  CMainFrame& frame = Start();
  QStatusBar* bar = frame.StatusBar();
  // Direct children only, so a label inside some other widget of the bar isn't taken for a pane.
  const QList<QLabel*> panes = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panes.size(), 1);
  EXPECT_EQ(Plain(panes[0]->text()), "Ready");
  EXPECT_TRUE(panes[0]->isVisible());

  // Pointing at a toolbar button shows its prompt over the pane; moving off gives "Ready" back.
  QWidget* sendButton = frame.ToolBar()->widgetForAction(frame.Actions().transferSend);
  // The event that Qt sends when the mouse enters a widget with a status tip, sent by hand so that
  // no pointer has to move. The button has its tip from the action.
  QStatusTipEvent tip(sendButton->statusTip());
  QCoreApplication::sendEvent(&frame, &tip);
  EXPECT_EQ(Plain(bar->currentMessage()), "Transfer a sound file to FZ");
  // A temporary message hides the bar's normal widgets for as long as it shows.
  EXPECT_FALSE(panes[0]->isVisible());
  // An empty tip is how Qt says that the pointer has left, and it clears the message.
  QStatusTipEvent away{QString()};
  QCoreApplication::sendEvent(&frame, &away);
  EXPECT_TRUE(bar->currentMessage().isEmpty());
  EXPECT_TRUE(panes[0]->isVisible());
}

TEST_F(MainWindowTest, ViewMenuTogglesTheBarsAndTicksThemWhileVisible) {
  CMainFrame& frame = Start();
  struct Bar {
    QAction* toggle;
    QWidget* widget;
  };
  for (const Bar& bar : {Bar{frame.Actions().viewToolbar, frame.ToolBar()},
                         Bar{frame.Actions().viewStatusBar, frame.StatusBar()}}) {
    QAction* toggle = bar.toggle;
    SCOPED_TRACE(toggle->text().toStdString());
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    // isHidden tells whether the bar itself was hidden; isVisible would also depend on the window
    // around it.
    EXPECT_TRUE(bar.widget->isHidden());
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(bar.widget->isHidden());
    EXPECT_TRUE(toggle->isChecked());
  }
  // Hidden another way (the window's own bar menu), the tick follows when the menu opens.
  frame.ToolBar()->hide();
  // The second menu is View.
  QMenu* viewMenu = frame.menuBar()->actions()[1]->menu();
  // Emitted by hand in place of opening the menu, which is the moment when the ticks are brought
  // up to date.
  emit viewMenu->aboutToShow();
  EXPECT_FALSE(frame.Actions().viewToolbar->isChecked());
}

TEST_F(MainWindowTest, SendAndGetFromMenuAndToolbarReachTheTransfer) {
  CMainFrame& frame = Start();
  // Send begins with the file to send; cancelled, nothing more happens.
  for (bool fromToolbar : {false, true}) {
    SCOPED_TRACE(fromToolbar ? "toolbar" : "menu");
    QAction* send = frame.Actions().transferSend;
    // No file stands for Cancel. Each pass uses up one answer, so it is queued inside the loop.
    script.ThenFile(std::nullopt);
    if (fromToolbar)
      static_cast<QToolButton*>(frame.ToolBar()->widgetForAction(send))->click();
    else
      send->trigger();
    // The transfer may still be running when the trigger returns; the script is complete only
    // after this.
    theApp.WaitForTransfer();
  }
  // One dialog for each pass, so nothing followed the cancelled one.
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "file-open"}));
  for (const SeenDialog& seen : script.Seen())
    EXPECT_EQ(seen.filters,
              (std::vector<std::string>{"FZ Files (*.fz*)", "Wave files (*.wav)", "All files (*.*)",
                                        "Audio files (*.wav *.aif *.aiff *.flac *.ogg *.mp3)"}));

  // Get begins with the MIDI devices; with none to open, the two messages and no file dialog.
  for (bool fromToolbar : {false, true}) {
    SCOPED_TRACE(fromToolbar ? "toolbar" : "menu");
    // A new script for each pass receives the dialogs in place of the fixture's, so each count
    // starts at nothing.
    ModalScript get;
    QAction* action = frame.Actions().transferGet;
    if (fromToolbar)
      static_cast<QToolButton*>(frame.ToolBar()->widgetForAction(action))->click();
    else
      action->trigger();
    theApp.WaitForTransfer();
    // Has to hold before back() is used below.
    ASSERT_EQ(get.Kinds(), (std::vector<std::string>{"message", "message"}));
    EXPECT_EQ(get.MessageTexts().back(), "Error ,Send data a");
    EXPECT_EQ(get.Seen().back().title, "tamblo");
  }
}

TEST_F(MainWindowTest, AboutBoxFromMenuAndToolbarShowsIconVersionAndOk) {
  CMainFrame& frame = Start();
  // Counts the runs of the handler: the checks inside it would be skipped without a failure if the
  // box never opened.
  int shown = 0;
  for (bool fromToolbar : {false, true}) {
    SCOPED_TRACE(fromToolbar ? "toolbar" : "menu");
    // The handler returns a value, so ASSERT, which returns nothing, can't be used in it. Hence
    // EXPECT, with a test for null before each use.
    script.Then([&shown](QDialog& dialog) {
      ++shown;
      auto* about = dynamic_cast<CAboutDlg*>(&dialog);
      EXPECT_NE(about, nullptr);
      EXPECT_EQ(Plain(dialog.windowTitle()), "About tamblo");
      auto* version = dialog.findChild<QLabel*>("version");
      EXPECT_NE(version, nullptr);
      EXPECT_EQ(version ? Plain(version->text()) : "", "tamblo Version 0.3");
      auto* icon = dialog.findChild<QLabel*>("icon");
      EXPECT_TRUE(icon && !icon->pixmap().isNull());
      EXPECT_TRUE(about && about->OkButton()->isDefault());
      if (about)
        about->OkButton()->click();
      // Hands back the result that the click on OK has set.
      return dialog.result();
    });
    QAction* action = frame.Actions().appAbout;
    if (fromToolbar)
      static_cast<QToolButton*>(frame.ToolBar()->widgetForAction(action))->click();
    else
      action->trigger();
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"IDD_ABOUTBOX", "IDD_ABOUTBOX"}));
}

TEST(AboutBox, OkEnterAndEscCloseIt) {
  struct Case {
    const char* how;
    std::function<void(CAboutDlg&)> close;
    int result;
  };
  const Case cases[] = {
      {"OK", [](CAboutDlg& d) { d.OkButton()->click(); }, QDialog::Accepted},
      {"Enter", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Accepted},
      {"Esc", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CAboutDlg dialog;
    // A new dialog's result is 0, which is also Rejected. Starting from -1 makes the Esc case
    // prove that closing has set it.
    dialog.setResult(-1);
    dialog.show();
    // Keys are sent only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    c.close(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), c.result);
  }
}

class KeysTest : public GuiFixture {
 protected:
  // Shortcuts work only in the active window, so activation is awaited before a key is sent.
  CMainFrame& StartActive() {
    CMainFrame& frame = Start();
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    return frame;
  }
  // Looks the document up at each call, so it's right after New or Open too. It needs a started
  // application.
  CTambloDoc& Doc() { return *theApp.DocTemplate()->Document(); }
  TempDir dir;
};

TEST_F(KeysTest, CtrlNMakesANewDocumentAndCtrlOOpensOneReadingNothing) {
  CMainFrame& frame = StartActive();
  const std::string path = dir.File("sample.fzv");
  const std::vector<uint8_t> content = {1, 2, 3, 4, 5};
  WriteWholeFile(path, content);

  // Queued before the key, as the dialog runs while the key is handled.
  script.ThenFile(path);
  QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(script.Kinds(), std::vector<std::string>{"file-open"});
  EXPECT_EQ(Doc().GetPathName(), path);
  EXPECT_EQ(Doc().GetTitle(), "sample.fzv");
  // Opening must leave the file's bytes as they were.
  EXPECT_EQ(ReadWholeFile(path), content);
  // The caption doesn't take on the document's name.
  EXPECT_EQ(Plain(frame.windowTitle()), "tamblo");

  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Doc().GetTitle(), "");
  EXPECT_EQ(Doc().GetPathName(), "");
  EXPECT_EQ(Plain(frame.windowTitle()), "tamblo");
  // Still the one dialog from Open.
  EXPECT_EQ(script.Kinds().size(), 1u);  // no dialog for New

  // The recent-file list is kept in the profile at exit.
  theApp.ExitInstance();
  EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", ""), path);
}

TEST_F(KeysTest, CtrlSSavesAnEmptyFileThroughTheSaveDialog) {
  CMainFrame& frame = StartActive();
  const std::string saved = dir.File("saved.tamblo");
  script.ThenFile(saved);
  QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(script.Kinds(), std::vector<std::string>{"file-save"});
  ASSERT_TRUE(ReadWholeFile(saved).empty());
  // An empty result alone could be mistaken for a missing file, so existence is checked
  // separately.
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(Doc().GetTitle(), "saved.tamblo");
}

TEST_F(KeysTest, CtrlSOnAnOpenedFileAsksFirstAndLeavesItWhole) {
  CMainFrame& frame = StartActive();
  const std::string path = dir.File("voice.fzv");
  // Bytes that would be missed: saving writes an empty file, as the test above shows, so writing
  // straight to this path would lose them all.
  const std::vector<uint8_t> content(1024, 0x5A);
  WriteWholeFile(path, content);
  script.ThenFile(path);
  QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Doc().GetPathName(), path);

  // Cancelling the question must end the save with nothing written.
  script.ThenFile(std::nullopt);
  QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "file-save"}));
  EXPECT_EQ(ReadWholeFile(path), content);
}

TEST_F(KeysTest, EditAndPaneKeysDoNothing) {
  CMainFrame& frame = StartActive();
  const std::string path = dir.File("kept.fzb");
  WriteWholeFile(path, {9, 9});
  script.ThenFile(path);
  QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {Qt::Key_Z, Qt::ControlModifier},      {Qt::Key_X, Qt::ControlModifier},
      {Qt::Key_C, Qt::ControlModifier},      {Qt::Key_V, Qt::ControlModifier},
      {Qt::Key_Backspace, Qt::AltModifier},  {Qt::Key_Delete, Qt::ShiftModifier},
      {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
      {Qt::Key_F6, Qt::NoModifier},          {Qt::Key_F6, Qt::ShiftModifier},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
    QTest::keyClick(&frame, k.key, k.modifiers);
    // The one dialog is from opening the file; a key that brought up another would make it two.
    EXPECT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_TRUE(frame.isVisible());
  }
  // Each reaches a command that nothing handles.
  const FrameActions& a = frame.Actions();
  // Each of these commands must have at least one shortcut, since front() needs a list that isn't
  // empty.
  for (QAction* command :
       {a.editUndo, a.editCut, a.editCopy, a.editPaste, a.nextPane, a.prevPane}) {
    SCOPED_TRACE(command->shortcuts().front().toString().toStdString());
    // Triggered directly as well, because a key that never arrived would also seem to do nothing.
    command->trigger();
    EXPECT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_TRUE(frame.isVisible());
  }
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{9, 9}));
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  CMainFrame& frame = Start();
  frame.Actions().appExit->trigger();
  // Exit hides the window without destroying it, so the reference can still be asked.
  EXPECT_FALSE(frame.isVisible());
}

}  // namespace
