// A file chosen beforehand answers the first open dialog only; everything else is shown as usual.
#include "session/preset_file_choice.h"
#include "session/send_time_note.h"
#include "session/suggested_file_choice.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_ui.h"

namespace {

TEST(PresetFileChoice, AnswersTheFirstOpenDialogAndPassesTheRestOn) {
  ScriptedUserInterface shown;
  shown.AddFileAnswer("/from/the/dialog.fzv");
  shown.AddFileAnswer("/saved/here.fzv");
  PresetFileChoice preset(shown, "/dropped/voice.wav");

  std::string path;
  ASSERT_TRUE(preset.ChooseFile(FileDialogKind::kSave, path));
  EXPECT_EQ(path, "/from/the/dialog.fzv");  // a save dialog is never answered for the user
  ASSERT_TRUE(preset.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_EQ(path, "/dropped/voice.wav");
  ASSERT_TRUE(preset.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_EQ(path, "/saved/here.fzv");  // once only
  preset.ShowMessageAndNote("File error", "the reason");
  EXPECT_FALSE(preset.AskYesNo("Replace it?"));
  // Of the dialogs only those the preset did not answer were shown.
  EXPECT_EQ(shown.Events(), (std::vector<std::string>{"file-save", "file-open",
                                                      "message:File error", "ask:Replace it?"}));
  EXPECT_EQ(shown.Notes(), std::vector<std::string>{"the reason"});
}

// Records the path each file dialog starts with and answers the next scripted one.
class StartingPathUi : public ScriptedUserInterface {
 public:
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    startingPaths.push_back(path);
    return ScriptedUserInterface::ChooseFile(kind, path);
  }
  std::vector<std::string> startingPaths;
};

TEST(SuggestedFileChoice, TheFirstOpenDialogStartsAtTheFileAndTheUserStillChooses) {
  StartingPathUi shown;
  shown.AddFileAnswer("/saved/here.fzv");
  shown.AddFileAnswer("/chosen/other.fzv");
  shown.AddFileAnswer(std::nullopt);
  SuggestedFileChoice suggested(shown, "/opened/voice.fzv");

  std::string path;
  ASSERT_TRUE(suggested.ChooseFile(FileDialogKind::kSave, path));
  EXPECT_EQ(path, "/saved/here.fzv");
  path.clear();
  ASSERT_TRUE(suggested.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_EQ(path, "/chosen/other.fzv");  // the dialog was shown: what the user chose goes
  path = "kept";
  EXPECT_FALSE(suggested.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_EQ(path, "kept");
  EXPECT_EQ(shown.startingPaths, (std::vector<std::string>{"", "/opened/voice.fzv", "kept"}));
}

TEST(SendTimeNote, TheSendPromptAloneCarriesTheTimeReadWhenItIsShown) {
  ScriptedUserInterface shown;
  std::string note;
  SendTimeNote noted(shown, note);
  note = "74 blocks, 74 KB, 0:00:55 at the MIDI wire's speed";  // measured after it was made
  noted.Show(UserMessage(MessageKind::kSendPrompt, "the prompt"));
  noted.Show(UserMessage(MessageKind::kGetPrompt, "a get prompt"));
  noted.ShowMessage("File error");
  note.clear();
  noted.Show(UserMessage(MessageKind::kSendPrompt, "the prompt"));
  EXPECT_EQ(shown.Notes(),
            std::vector<std::string>{"74 blocks, 74 KB, 0:00:55 at the MIDI wire's speed"});
}

}  // namespace
