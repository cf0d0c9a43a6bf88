// A user interface that stands in front of another: everything goes on to the one behind it,
// except what a subclass takes over (a file dialog answered, a note added to a prompt).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/user_interface.h"

class UserInterfaceInFront : public UserInterface {
 public:
  // `shown` outlives this one; not owned.
  explicit UserInterfaceInFront(UserInterface& shown) : m_shown(shown) {}

  void Show(const UserMessage& message) override { m_shown.Show(message); }
  void ShowNote(const std::string& note) override { m_shown.ShowNote(note); }
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    return m_shown.ChooseFile(kind, path);
  }
  bool ChooseFolder(std::string& path) override { return m_shown.ChooseFolder(path); }
  bool AskYesNo(const std::string& question) override { return m_shown.AskYesNo(question); }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    return m_shown.CreateProgressWindow();
  }

 protected:
  UserInterface& Shown() { return m_shown; }

 private:
  UserInterface& m_shown;
};
