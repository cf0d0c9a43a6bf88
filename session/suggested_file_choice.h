// A file offered to the next Send (the file the user opened last): the open form of the file
// dialog starts with that file chosen, so that Enter sends it; the user may still choose another
// or cancel. Everything else goes to the user interface it stands in front of.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/user_interface.h"

class SuggestedFileChoice : public UserInterface {
 public:
  SuggestedFileChoice(UserInterface& shown, std::string path)
      : m_shown(shown), m_path(std::move(path)) {}

  void Show(const UserMessage& message) override { m_shown.Show(message); }
  void ShowNote(const std::string& note) override { m_shown.ShowNote(note); }
  // The first open form starts at the suggested file; any later one as the shown interface does.
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool AskYesNo(const std::string& question) override { return m_shown.AskYesNo(question); }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    return m_shown.CreateProgressWindow();
  }

 private:
  UserInterface& m_shown;
  std::optional<std::string> m_path;
};
