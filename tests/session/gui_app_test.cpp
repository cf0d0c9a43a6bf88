// The GUI application against a window that records what it is told: each command, and what the
// view, the status line, the dialogs and the next Send then get.
#include "session/gui_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/file_messages.h"
#include "platform/profile/profile.h"
#include "session/audio_send_box.h"
#include "session/gui_simulator.h"
#include "session/quit_question.h"
#include "settings/device_selection.h"
#include "sim/simulated_sampler.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

// Records the path each open dialog starts with ("offered:" and the path), then answers as the
// scripted interface does.
class OfferingUi : public ScriptedUserInterface {
 public:
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    if (kind == FileDialogKind::kOpen)
      Record("offered:" + path);
    return ScriptedUserInterface::ChooseFile(kind, path);
  }
};

class NoAudioBox : public AudioSendBox {
 public:
  AudioSendAnswer Ask(const AudioSendFacts&) override { return {}; }
};

// The window: every call recorded; the document opens unless its path is in `refused`.
class FakeWindow : public GuiAppWindow {
 public:
  std::vector<std::string> told;
  std::vector<std::string> refused;
  std::optional<std::string> chosenDocument;
  std::optional<std::pair<std::string, std::string>> midiChoice;
  // Run inside a transfer, as a user would meanwhile (the quit question, a command).
  std::function<void()> duringTransfer;
  bool runningSeen = false;
  GuiApp* app = nullptr;
  bool window = false;
  ViewContent shown = EmptyViewContent();

  bool HasWindow() const override { return window; }
  void ShowView(ViewContent content) override {
    told.push_back("view:" + (content.lines.empty() ? "" : content.lines[0]));
    shown = std::move(content);
  }
  const ViewContent& ShownView() override { return shown; }
  void SetStatusText(const std::string& text) override { told.push_back("status:" + text); }
  bool OpenDocument(const std::optional<std::string>& path) override {
    told.push_back("document:" + path.value_or("new"));
    for (const std::string& r : refused)
      if (path == r)
        return false;
    window = true;
    return true;
  }
  bool ChooseDocument(std::string& path) override {
    told.push_back("choose-document");
    if (!chosenDocument)
      return false;
    path = *chosenDocument;
    return true;
  }
  void SaveDocument() override { told.push_back("save"); }
  void ShowAbout() override { told.push_back("about"); }
  bool RunMidiDrivers(std::string& in, std::string& out) override {
    told.push_back("midi-drivers");
    if (!midiChoice)
      return false;
    in = midiChoice->first;
    out = midiChoice->second;
    return true;
  }
  bool RunAudioOutput(const AudioOutputChoices&, size_t&) override {
    told.push_back("audio-output");
    return false;
  }
  void RunTransfer(GuiTransferJob job) override {
    told.push_back("transfer");
    runningSeen = app->IsTransferRunning();
    if (duringTransfer)
      duringTransfer();
    // Run where it is handed over, its status lines noted as the window's.
    NoAudioBox box;
    TransferThreadSide side{job.ui, box, [this](const std::string& text) { SetStatusText(text); }};
    job.ended(job.run(side));
  }
  void StartPlaybackTimer() override { told.push_back("timer-start"); }
  void StopPlaybackTimer() override { told.push_back("timer-stop"); }
  void ShowPlayback(const GuiPlayback&, const PlaybackView&, double) override {
    told.push_back("playback");
  }
  void ShowLibrary() override { told.push_back("library"); }
  void RaiseMainWindow() override { told.push_back("raise"); }
  void Close() override {
    told.push_back("close");
    window = false;
  }
};

class GuiAppTest : public ::testing::Test {
 public:
  void SetUp() override {
    window.app = &app;
    app.SetUserInterface(&ui);
    app.SetProfile(&profile);
    app.SetSimulator(&simulator);
    voice = dir.File("piano.fzv");
    ASSERT_TRUE(SaveDumpFile(voice, MakeVoiceDump(2)));
    ASSERT_TRUE(app.OpenStartDocument(std::nullopt));
    window.told.clear();
  }
  // What the next Send's open dialog starts with (it is then cancelled).
  std::string NextSendOffers() {
    ui.ClearEvents();
    app.OnTransferSend();
    for (const std::string& e : ui.Events())
      if (e.rfind("offered:", 0) == 0)
        return e.substr(8);
    return "(no dialog)";
  }

  TempDir dir;
  FakeWindow window;
  GuiApp app{window};
  OfferingUi ui;
  MemoryProfile profile;
  GuiSimulator simulator;
  std::string voice;
};

TEST_F(GuiAppTest, EachDocumentCommandTellsTheWindowAndTheNextSend) {
  struct Case {
    const char* what;
    std::function<void(GuiAppTest&)> commands;
    std::vector<std::string> told;  // after the commands, before the Send that follows
    std::string offered;            // what that Send's open dialog starts with
  };
  const Case cases[] = {
      {"Open shows the file and offers it",
       [](GuiAppTest& t) {
         t.window.chosenDocument = t.voice;
         t.app.OnFileOpen();
       },
       {"choose-document", "document:VOICE", "status:Opened piano.fzv", "view:piano.fzv"},
       "VOICE"},
      {"Open cancelled changes nothing",
       [](GuiAppTest& t) { t.app.OnFileOpen(); },
       {"choose-document"},
       ""},
      {"a failed Open says so in the status line and offers nothing",
       [](GuiAppTest& t) {
         t.window.chosenDocument = t.voice;
         t.app.OnFileOpen();
         t.window.told.clear();
         t.window.chosenDocument = t.dir.File("missing.fzv");
         t.window.refused = {t.dir.File("missing.fzv")};
         t.app.OnFileOpen();
       },
       {"choose-document", "document:MISSING",
        std::string("status:") + kCantOpenFileText + "missing.fzv"},
       ""},
      {"New after Open empties the view, says Ready and offers nothing",
       [](GuiAppTest& t) {
         t.window.chosenDocument = t.voice;
         t.app.OnFileOpen();
         t.window.told.clear();
         t.app.OnFileNew();
       },
       {"document:new", std::string("view:") + kEmptyViewText, "status:Ready"},
       ""},
      {"a file opened from the Library window is shown and the main window raised",
       [](GuiAppTest& t) { t.app.OpenLibraryFile(t.voice); },
       {"document:VOICE", "status:Opened piano.fzv", "view:piano.fzv", "raise"},
       "VOICE"},
      {"Save, About, Exit and Library go to the window",
       [](GuiAppTest& t) {
         t.app.OnFileSave();
         t.app.OnAppAbout();
         t.app.OnViewLibrary();
         t.app.OnAppExit();
       },
       {"save", "about", "library", "close"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.told.clear();
    window.refused.clear();
    window.chosenDocument.reset();
    window.window = true;
    c.commands(*this);
    std::vector<std::string> expected;
    for (std::string line : c.told) {
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"VOICE", voice},
                                     {"MISSING", dir.File("missing.fzv")}})
        if (const size_t at = line.find(from); at != std::string::npos)
          line.replace(at, from.size(), to);
      expected.push_back(line);
    }
    EXPECT_EQ(window.told, expected);
    std::string offered = c.offered == "VOICE" ? voice : c.offered;
    EXPECT_EQ(NextSendOffers(), offered);
  }
}

TEST_F(GuiAppTest, ADocumentThatCannotBeOpenedEndsTheStart) {
  FakeWindow fresh;
  GuiApp starting(fresh);
  starting.SetUserInterface(&ui);
  fresh.refused = {dir.File("missing.fzv")};
  EXPECT_FALSE(starting.OpenStartDocument(dir.File("missing.fzv")));
  EXPECT_EQ(fresh.told, std::vector<std::string>{"document:" + dir.File("missing.fzv")});
  EXPECT_TRUE(starting.OpenStartDocument(voice));
  EXPECT_EQ(fresh.told.back(), "view:piano.fzv");
}

TEST_F(GuiAppTest, ASendRunsAsOneTransferWithTheFlagUpAndShowsWhatItSent) {
  ui.AddFileAnswer(voice);
  app.OnTransferSend();
  EXPECT_TRUE(window.runningSeen);
  EXPECT_FALSE(app.IsTransferRunning());
  EXPECT_EQ(window.told,
            (std::vector<std::string>{"transfer", "status:Sending piano.fzv to the FZ-1",
                                      "status:Sent 3 blocks from piano.fzv", "view:piano.fzv"}));
  EXPECT_EQ(simulator.Session().Sampler().ReceivedDumps().size(), 1u);

  // A cancelled file dialog: the view and the status line stay.
  window.told.clear();
  app.OnTransferGet();
  EXPECT_EQ(window.told, std::vector<std::string>{"transfer"});

  // A dropped file skips the dialog.
  window.told.clear();
  ui.ClearEvents();
  app.SendFile(voice);
  EXPECT_EQ(window.told.at(1), "status:Sending piano.fzv to the FZ-1");
  EXPECT_EQ(window.told.at(2), "status:Sent 3 blocks from piano.fzv");
  for (const std::string& e : ui.Events())
    EXPECT_NE(e, "file-open");
}

TEST_F(GuiAppTest, QuitDuringATransferClosesTheWindowOnceItHasEnded) {
  struct Case {
    const char* what;
    bool yes;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"Yes: stopped, then closed", true, {"transfer", "close"}},
      {"No: the transfer goes on",
       false,
       {"transfer", "status:Sending piano.fzv to the FZ-1", "status:Sent 3 blocks from piano.fzv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.window = true;
    window.told.clear();
    QuitQuestion question;
    bool mayClose = true;
    window.duringTransfer = [&] { mayClose = question.MayClose(app); };
    ui.AddYesNoAnswer(c.yes);
    ui.AddFileAnswer(voice);
    app.OnTransferSend();
    window.duringTransfer = nullptr;
    EXPECT_FALSE(mayClose);
    // A stopped Send says how far it came before the window goes.
    std::vector<std::string> told;
    for (const std::string& t : window.told)
      if (t.rfind("view:", 0) != 0 && (c.yes ? t.rfind("status:", 0) != 0 : true))
        told.push_back(t);
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(app.Cancel().Requested());
  }
}

TEST_F(GuiAppTest, CommandsDuringATransferAndWithoutAWindowDoNothing) {
  window.window = true;
  ui.AddFileAnswer(voice);
  window.duringTransfer = [&] {
    app.OnViewPlay();
    app.SendLibraryFile(voice);
    app.PlayOrStopLibraryFile(voice);
  };
  app.OnTransferSend();
  EXPECT_EQ(window.told.front(), "transfer");
  EXPECT_EQ(std::count(window.told.begin(), window.told.end(), "transfer"), 1);
  EXPECT_EQ(std::count(window.told.begin(), window.told.end(), "timer-start"), 0);

  window.duringTransfer = nullptr;
  window.window = false;
  window.told.clear();
  app.OnViewPlay();
  app.OnPlaybackTick();
  EXPECT_TRUE(window.told.empty());
}

TEST_F(GuiAppTest, MidiDriversOkMatchesTheNamesAndStoresBothCancelStoresNothing) {
  g_midiInNames = {"In A", "In B"};
  g_midiOutNames = {"Out A", "Out B"};
  g_nMidiInDev = 0;
  g_nMidiOutDev = 0;
  app.OnTransferMidi();
  EXPECT_EQ(window.told, std::vector<std::string>{"midi-drivers"});
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(profile.GetProfileInt(kProfileSection, kProfileMidiInDev, -1), -1);

  window.midiChoice = {{"In B", "Out B"}};
  app.OnTransferMidi();
  EXPECT_EQ(g_nMidiInDev, 1);
  EXPECT_EQ(g_nMidiOutDev, 1);
  EXPECT_EQ(profile.GetProfileInt(kProfileSection, kProfileMidiInDev, -1), 1);
  EXPECT_EQ(profile.GetProfileInt(kProfileSection, kProfileMidiOutDev, -1), 1);
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = 1;
  g_nMidiOutDev = 1;
}

}  // namespace
