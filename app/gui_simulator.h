// The simulated sampler behind the GUI's --simulator: it holds a made-up voice for a Get, starts
// its side of a Get once the prompt has been answered, and keeps what a Send gave it for the next
// Get.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sim/simulated_panel_user.h"
#include "sim/simulator_session.h"

class MidiBackend;
class MidiLogFile;
class MidiServices;
#include "transfer/dump_status.h"

class GuiSimulator {
 public:
  // Installs the simulator's MIDI services; the destructor puts back those installed before.
  // With a log (--log), every message to and from the simulated sampler goes into it; not owned.
  explicit GuiSimulator(SimulatorOptions options = {}, MidiLogFile* log = nullptr);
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
  MidiLogFile* m_log = nullptr;
  // With a log: the logging layer over the session's cable and the buffer layer over that.
  std::unique_ptr<MidiBackend> m_logging;
  std::unique_ptr<MidiServices> m_loggedServices;
  // The session's services, installed while it lives.
  std::optional<ScopedMidiServices> m_installed;
  // Starts the sampler's side of a Get once its prompt has been answered; one Get long.
  std::unique_ptr<SimulatedPanelUser> m_panel;
  SimDump m_held;
  size_t m_receivedBefore = 0;
};
