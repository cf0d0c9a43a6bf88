// The Send's sampler prompt with the time the dump takes on the wire beside it (as its note):
// the note is read when the prompt is shown, once the file has been chosen and measured. Every
// other message, and everything else, goes to the user interface it stands in front of.
#pragma once

#include <string>

#include "platform/ui/user_interface.h"

class SendTimeNote : public UserInterface {
 public:
  // `note` is read at each Send prompt; empty: none. Neither is owned.
  SendTimeNote(UserInterface& shown, const std::string& note) : m_shown(shown), m_note(note) {}

  void Show(const UserMessage& message) override;
  void ShowNote(const std::string& note) override { m_shown.ShowNote(note); }
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    return m_shown.ChooseFile(kind, path);
  }
  bool AskYesNo(const std::string& question) override { return m_shown.AskYesNo(question); }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    return m_shown.CreateProgressWindow();
  }

 private:
  UserInterface& m_shown;
  const std::string& m_note;
};
