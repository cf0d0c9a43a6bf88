// The user interface of a file endpoint that reads a file for the program itself, not for a
// transfer the user started: it answers the open dialog with the path and keeps the endpoint's
// messages for the caller to say in its own way.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/user_interface.h"

class FileReaderUi : public UserInterface {
 public:
  explicit FileReaderUi(std::string path) : m_path(std::move(path)) {}
  // Each message on a line of its own, with its note (which file, and why) on the next.
  void Show(const UserMessage& message) override {
    m_messages += (m_messages.empty() ? "" : "\n") + message.text;
    if (!message.note.empty())
      m_messages += "\n" + message.note;
  }
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    if (kind != FileDialogKind::kOpen)
      return false;
    path = m_path;
    return true;
  }
  bool AskYesNo(const std::string&) override { return false; }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override { return nullptr; }
  // Every message the endpoint showed, one a line.
  const std::string& Messages() const { return m_messages; }

 private:
  std::string m_path;
  std::string m_messages;
};
