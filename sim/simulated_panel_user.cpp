/*
 * Forwards each user interface call to the inner interface and takes Get prompts as the cue to
 * start the sampler. Show forwards first, so the sampler starts only once the inner call has
 * returned.
 */
#include "sim/simulated_panel_user.h"

SimulatedPanelUser::SimulatedPanelUser(SimulatedSampler& sampler, UserInterface& inner)
    : m_sampler(sampler), m_inner(&inner) {}

SimulatedPanelUser::SimulatedPanelUser(SimulatedSampler& sampler, UserInterface& inner,
                                       std::vector<SimDump> dumpsInTurn)
    : m_sampler(sampler), m_inner(&inner), m_inTurn(true), m_dumps(std::move(dumpsInTurn)) {}

SimulatedPanelUser::~SimulatedPanelUser() = default;

void SimulatedPanelUser::Show(const UserMessage& message) {
  m_inner->Show(message);
  if (m_inTurn) {
    // m_next moves only when the sampler is idle, so a prompt during a transfer uses up no dump.
    // The dump must be set before StartGet, which sends its header at once.
    if (message.kind == MessageKind::kGetPrompt && m_next < m_dumps.size() && m_sampler.Idle()) {
      m_sampler.SetDumpToSend(std::move(m_dumps[m_next++]));
      m_sampler.StartGet();
    }
    return;
  }
  if (!m_started && message.kind == MessageKind::kGetPrompt) {
    // Set whatever StartGet returns, so later prompts start nothing.
    m_started = true;
    m_sampler.StartGet();
  }
}

void SimulatedPanelUser::ShowNote(const std::string& note) {
  m_inner->ShowNote(note);
}

bool SimulatedPanelUser::ChooseFile(FileDialogKind kind, std::string& path) {
  return m_inner->ChooseFile(kind, path);
}

bool SimulatedPanelUser::ChooseFolder(std::string& path) {
  return m_inner->ChooseFolder(path);
}

bool SimulatedPanelUser::AskYesNo(const std::string& question) {
  return m_inner->AskYesNo(question);
}

std::unique_ptr<ProgressWindow> SimulatedPanelUser::CreateProgressWindow() {
  return m_inner->CreateProgressWindow();
}
