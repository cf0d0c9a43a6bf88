// A file already chosen for the next Send (a file dropped on a window): the open form of the file
// dialog is then not shown and answers that file. Everything else goes to the user interface it
// stands in front of.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/user_interface.h"

class PresetFileChoice : public UserInterface {
 public:
  PresetFileChoice(UserInterface& shown, std::string path)
      : m_shown(shown), m_path(std::move(path)) {}

  void Show(const UserMessage& message) override { m_shown.Show(message); }
  void ShowNote(const std::string& note) override { m_shown.ShowNote(note); }
  // The first open form answers the preset file; any later one is shown.
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool AskYesNo(const std::string& question) override { return m_shown.AskYesNo(question); }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    return m_shown.CreateProgressWindow();
  }

 private:
  UserInterface& m_shown;
  std::optional<std::string> m_path;
};
