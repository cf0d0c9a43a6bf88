// The simulated sampler behind the GUI's --simulator: it holds a made-up voice for a Get, starts
// its side of a Get once the prompt has been answered, and keeps what a Send gave it for the next
// Get.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sim/simulated_panel_user.h"
#include "sim/simulator_session.h"
#include "transfer/dump_status.h"

class GuiSimulator {
 public:
  // Installs the simulator's MIDI services; the destructor puts back those installed before.
  explicit GuiSimulator(SimulatorOptions options = {});
  ~GuiSimulator();
  GuiSimulator(const GuiSimulator&) = delete;
  GuiSimulator& operator=(const GuiSimulator&) = delete;

  SimulatorSession& Session() { return *m_session; }
  // What the sampler sends at the next Get (a made-up voice to begin with).
  void SetDumpToSend(SimDump dump);

  void BeforeTransfer(int16_t direction);
  void AfterTransfer(int16_t direction, DumpStatus result);

 private:
  void StartSession();

  SimulatorOptions m_options;
  std::unique_ptr<SimulatorSession> m_session;
  // The session's services, installed while it lives.
  std::optional<ScopedMidiServices> m_installed;
  // Starts the sampler's side of a Get once its prompt has been answered; one Get long.
  std::unique_ptr<SimulatedPanelUser> m_panel;
  SimDump m_held;
  size_t m_receivedBefore = 0;
};
