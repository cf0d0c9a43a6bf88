// What a MIDI command of the command line runs in: the console user interface, the profile, the
// MIDI services (the system's, or the built-in simulated sampler) with the optional log, and the
// devices chosen for this run.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/console_ui.h"
#include "cli/global_options.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "session/midi_stack.h"

class MidiLogFile;

class CommandSession {
 public:
  CommandSession(const GlobalOptions& options, ConsoleOptions console);
  // Puts back what was installed before.
  ~CommandSession();
  CommandSession(const CommandSession&) = delete;
  CommandSession& operator=(const CommandSession&) = delete;

  // Installs everything, lists the devices and applies --in and --out. kExitOk, or the status to
  // end with once the reason has been printed.
  int Begin();

  // Null unless the run uses the simulated sampler.
  SimulatorSession* Simulator() { return m_services ? m_services->Simulator() : nullptr; }
  ConsoleUserInterface& Ui() { return m_ui; }

 private:
  int ChooseDevices();
  static std::string NoteFor(const UserMessage& message);

  const GlobalOptions& m_options;
  ConsoleUserInterface m_ui;
  std::unique_ptr<Profile> m_profile;
  FILE* m_logStream = nullptr;
  std::unique_ptr<MidiLogFile> m_log;
  // The system's devices or the simulated sampler, logged with --log.
  std::unique_ptr<MidiStack> m_services;
  std::optional<ScopedUserInterface> m_uiInstalled;
  std::optional<ScopedProfile> m_profileInstalled;
  std::optional<ScopedMidiServices> m_servicesInstalled;
};

// Prints "tamblo: TEXT" on stderr: the command line's own messages, apart from the program's.
void PrintCliError(const std::string& text);
