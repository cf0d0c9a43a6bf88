#include "tests/support/scripted_ui.h"

namespace {

class ScriptedProgressWindow : public ProgressWindow {
 public:
  explicit ScriptedProgressWindow(ScriptedUserInterface& ui) : m_ui(ui) {}
  ~ScriptedProgressWindow() override { m_ui.Record("progress-destroy"); }
  void SetRange(uint16_t upper) override { m_ui.Record("progress-range:" + std::to_string(upper)); }
  void Show() override { m_ui.Record("progress-show"); }
  void SetPos(int pos) override { m_ui.Record("progress-pos:" + std::to_string(pos)); }

 private:
  ScriptedUserInterface& m_ui;
};

}  // namespace

std::vector<std::string> ScriptedUserInterface::Messages() const {
  static const std::string kPrefix = "message:";
  std::vector<std::string> texts;
  for (const auto& e : m_events)
    if (e.compare(0, kPrefix.size(), kPrefix) == 0)
      texts.push_back(e.substr(kPrefix.size()));
  return texts;
}

void ScriptedUserInterface::Show(const UserMessage& message) {
  Record("message:" + message.text);
  m_shown.push_back(message);
  if (!message.note.empty())
    m_notes.push_back(message.note);
}

void ScriptedUserInterface::ShowNote(const std::string& note) {
  Record("note:" + note);
}

bool ScriptedUserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  Record(kind == FileDialogKind::kOpen ? "file-open" : "file-save");
  if (m_fileAnswers.empty())
    return false;
  std::optional<std::string> answer = std::move(m_fileAnswers.front());
  m_fileAnswers.pop_front();
  if (!answer)
    return false;
  path = *answer;
  return true;
}

bool ScriptedUserInterface::AskYesNo(const std::string& question) {
  Record("ask:" + question);
  if (m_yesNoAnswers.empty())
    return false;
  bool yes = m_yesNoAnswers.front();
  m_yesNoAnswers.pop_front();
  return yes;
}

std::unique_ptr<ProgressWindow> ScriptedUserInterface::CreateProgressWindow() {
  Record("progress-create");
  if (m_progressFails)
    return nullptr;
  return std::make_unique<ScriptedProgressWindow>(*this);
}
