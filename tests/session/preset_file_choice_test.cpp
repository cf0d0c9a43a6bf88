// A file chosen beforehand answers the first open dialog only; everything else is shown as usual.
#include "session/preset_file_choice.h"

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

}  // namespace
