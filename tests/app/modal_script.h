// Answers the GUI's modal dialogs in a test, in place of a user, and records each one it saw.
// Plain message boxes (one OK) are answered OK by themselves; every other dialog takes the next
// scripted answer, and with none left it is cancelled.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SeenDialog {
  std::string kind;  // "message", "question", "warning", "file-open", "file-save", or the class
  std::string title;
  std::string text;                  // a message box's text
  std::string informative;           // and its informative text, under it
  std::vector<std::string> filters;  // a file dialog's filters
  std::vector<std::string> buttons;  // a message box's buttons, as their texts
  bool plainText = false;            // a message box's text is never read as markup
};

class ModalScript {
 public:
  using Answer = std::function<int(QDialog&)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void Then(Answer answer) { m_answers.push_back(std::move(answer)); }
  // A file dialog: choose `path`, or cancel with nullopt.
  void ThenFile(std::optional<std::string> path);
  // A question: Yes or No.
  void ThenYesNo(bool yes);

  const std::vector<SeenDialog>& Seen() const { return m_seen; }
  // The kinds seen, in order; the texts of the message boxes, in order.
  std::vector<std::string> Kinds() const;
  std::vector<std::string> MessageTexts() const;
  size_t AnswersLeft() const { return m_answers.size(); }

 private:
  int Run(QDialog& dialog);

  std::deque<Answer> m_answers;
  std::vector<SeenDialog> m_seen;
};
