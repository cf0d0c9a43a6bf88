#include "sim/simulated_panel_user.h"

#include "midi/midi_endpoint.h"

SimulatedPanelUser::SimulatedPanelUser(SimulatedSampler& sampler)
    : m_sampler(sampler), m_inner(&CurrentUserInterface()), m_installed(this) {}

SimulatedPanelUser::~SimulatedPanelUser() = default;

void SimulatedPanelUser::ShowMessage(const std::string& text) {
  m_inner->ShowMessage(text);
  if (!m_started && text == kGetPromptText) {
    m_started = true;
    m_sampler.StartGet();
  }
}

// Forwarded whole: the default would drop the note.
void SimulatedPanelUser::ShowMessageAndNote(const std::string& text, const std::string& note) {
  m_inner->ShowMessageAndNote(text, note);
}

void SimulatedPanelUser::ShowNote(const std::string& note) {
  m_inner->ShowNote(note);
}

bool SimulatedPanelUser::ChooseFile(FileDialogKind kind, std::string& path) {
  return m_inner->ChooseFile(kind, path);
}

bool SimulatedPanelUser::AskYesNo(const std::string& question) {
  return m_inner->AskYesNo(question);
}

std::unique_ptr<ProgressWindow> SimulatedPanelUser::CreateProgressWindow() {
  return m_inner->CreateProgressWindow();
}
