// What the status bar says while a GUI's transfer runs: from the sampler's prompt on, "Receiving…"
// for a Get and the file's name for a Send (chosen in the dialog or by a drop); nothing before it,
// so that a transfer that never got so far leaves the status bar alone.
#include "session/running_status.h"

#include <gtest/gtest.h>

#include "session/preset_file_choice.h"
#include "tests/support/scripted_ui.h"

namespace {

TEST(RunningStatus, AGetReceivesAndASendNamesItsFile) {
  EXPECT_EQ(RunningStatusText(kDirectionGet, ""), "Receiving\u2026");
  EXPECT_EQ(RunningStatusText(kDirectionSend, "/home/me/sounds/piano.fzv"),
            "Sending piano.fzv to the FZ-1");
  EXPECT_EQ(RunningStatusText(kDirectionSend, "C:\\sounds\\Song.flac"),
            "Sending Song.flac to the FZ-1");
}

TEST(RunningStatus, TheLineIsSaidAsThePromptIsShownNotBefore) {
  std::vector<std::string> said;
  const auto status = [&](const std::string& text) { said.push_back(text); };

  ScriptedUserInterface ui;
  ui.AddFileAnswer(std::nullopt);
  ui.AddFileAnswer("/a/piano.fzv");
  RunningStatusLine send(ui, kDirectionSend, status);
  std::string path;
  EXPECT_FALSE(send.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_TRUE(send.ChooseFile(FileDialogKind::kOpen, path));
  send.Show(UserMessage(MessageKind::kFileProblem, "refused"));  // no prompt: nothing said
  EXPECT_TRUE(said.empty());
  send.Show(UserMessage(MessageKind::kSendPrompt, "Set FZ-1 to DATA DUMP"));
  EXPECT_EQ(said, std::vector<std::string>{"Sending piano.fzv to the FZ-1"});
  // Said before the prompt's box is up, which still comes.
  EXPECT_EQ(ui.Messages().back(), "Set FZ-1 to DATA DUMP");

  said.clear();
  ScriptedUserInterface shown;
  PresetFileChoice dropped(shown, "/b/drum.wav");
  RunningStatusLine sendDropped(dropped, kDirectionSend, status);
  EXPECT_TRUE(sendDropped.ChooseFile(FileDialogKind::kOpen, path));
  sendDropped.Show(UserMessage(MessageKind::kSendPrompt, "Set"));
  EXPECT_EQ(said, std::vector<std::string>{"Sending drum.wav to the FZ-1"});

  said.clear();
  RunningStatusLine get(shown, kDirectionGet, status);
  get.Show(UserMessage(MessageKind::kGetPrompt, "Set FZ-1 to MIDI DUMP"));
  EXPECT_EQ(said, std::vector<std::string>{"Receiving\u2026"});
}

}  // namespace
