// Plays the user at the simulated sampler's front panel during one Get: once the program's prompt
// to start the dump on the sampler (a message of the Get prompt's kind) has been dismissed, it
// starts the sampler's side of the Get, as a user pressing SAVE EXEC would. Until then the sampler
// sends nothing, so a Get that ends before the prompt (its save dialog cancelled, say) leaves
// nothing unread behind. Given dumps to send in turn, it starts the next one at each prompt of
// the Get's kind instead (an archive receiving one after another), until none is left.
#pragma once

#include <vector>

#include "platform/ui/user_interface.h"
#include "sim/simulated_sampler.h"

class SimulatedPanelUser : public UserInterface {
 public:
  // Stands in front of `inner`, which sees every call; the Get's context shows this one instead.
  SimulatedPanelUser(SimulatedSampler& sampler, UserInterface& inner);
  SimulatedPanelUser(SimulatedSampler& sampler, UserInterface& inner,
                     std::vector<SimDump> dumpsInTurn);
  ~SimulatedPanelUser() override;
  SimulatedPanelUser(const SimulatedPanelUser&) = delete;
  SimulatedPanelUser& operator=(const SimulatedPanelUser&) = delete;

  void Show(const UserMessage& message) override;
  void ShowNote(const std::string& note) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool ChooseFolder(std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

 private:
  SimulatedSampler& m_sampler;
  UserInterface* m_inner;
  bool m_started = false;
  bool m_inTurn = false;
  std::vector<SimDump> m_dumps;
  size_t m_next = 0;
};
