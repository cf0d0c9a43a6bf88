// A user interface for tests: records every call in order and answers from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/user_interface.h"

class ScriptedUserInterface : public UserInterface {
 public:
  // Answers for the file dialogs, taken in order; nullopt means the user cancelled. With the
  // script used up the dialog is cancelled.
  void AddFileAnswer(std::optional<std::string> path) { m_fileAnswers.push_back(std::move(path)); }
  // Answers for yes/no questions, in order; with none left the answer is no.
  void AddYesNoAnswer(bool yes) { m_yesNoAnswers.push_back(yes); }
  // Makes CreateProgressWindow fail, as a window that cannot be created.
  void SetProgressWindowFails(bool fails) { m_progressFails = fails; }

  // Every call, in order: "message:TEXT", "note:NOTE" (a note on its own), "file-open",
  // "file-save", "ask:TEXT", "progress-create", "progress-range:N", "progress-show",
  // "progress-pos:N", "progress-destroy".
  const std::vector<std::string>& Events() const { return m_events; }
  // Just the texts of the messages, in order.
  std::vector<std::string> Messages() const;
  // The notes given with messages, in order (they are not events: a message box never shows
  // them).
  const std::vector<std::string>& Notes() const { return m_notes; }
  // The messages whole (kind, text, note, MIDI code), in order.
  const std::vector<UserMessage>& Shown() const { return m_shown; }
  void ClearEvents() {
    m_events.clear();
    m_notes.clear();
    m_shown.clear();
  }

  void Show(const UserMessage& message) override;
  void ShowNote(const std::string& note) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

  void Record(std::string event) { m_events.push_back(std::move(event)); }

 private:
  std::vector<std::string> m_events;
  std::vector<std::string> m_notes;
  std::vector<UserMessage> m_shown;
  std::deque<std::optional<std::string>> m_fileAnswers;
  std::deque<bool> m_yesNoAnswers;
  bool m_progressFails = false;
};
