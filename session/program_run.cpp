#include "session/program_run.h"

#include "platform/discard_status.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "session/gui_simulator.h"
#include "session/midi_log.h"
#include "session/midi_stack.h"
#include "session/replace_question.h"
#include "session/run_log.h"
#include "session/sim_dump_choice.h"
#include "settings/device_choice.h"
#include "settings/device_rules.h"
#include "sim/simulator_session.h"
#ifdef _WIN32
#include "platform/midi/winmm_backend.h"
#endif

bool ChooseStartupDevices(MidiServices* services, Profile* profile, const std::string& in,
                          const std::string& out, std::vector<std::string>* notes,
                          std::string& error) {
  std::vector<std::string> entryNotes;
  // Start-up goes on without devices, and says nothing of it here: the first transfer that opens
  // one tells what is missing.
  DiscardStatus(ChooseMidiDevicesAtStartup(services, profile, &entryNotes));
  if (notes) {
    // A profile that could not be read first, then each stored entry that is not used as it
    // stands.
    if (const std::string problem = profile ? profile->Problem() : ""; !problem.empty())
      notes->push_back(problem + "; nothing stored in it is used");
    notes->insert(notes->end(), entryNotes.begin(), entryNotes.end());
  }
  return ChooseDevicesForRun(in, out, error);
}

std::unique_ptr<ProgramRun> ProgramRun::Make(const RunOptions& options, const RunSetup& setup,
                                             RunError& error) {
  error = {};
  std::unique_ptr<ProgramRun> run(new ProgramRun(options));
  if (options.simulator &&
      !ChooseSimDumps(options.simDumps, run->m_simDumps, error.text, error.usage))
    return nullptr;

  SystemServices* system = nullptr;
  if (!options.simulator) {
    system = setup.system
                 ? setup.system(setup.openProfile ? ProfileModule::kNow : ProfileModule::kWhenAsked,
                                error.text)
                 : nullptr;
    if (!system) {
      if (error.text.empty())
        error.text = "this build has no MIDI backend; use --simulator.";
      return nullptr;
    }
  }

  // Before any device opens.
  if (!options.log.empty()) {
    const bool force = options.force;
    std::string refusal;
    const RunLog::ReplaceQuestion ask =
        setup.mayReplace ? setup.mayReplace : [force, &refusal](const std::string& question) {
          if (!force)
            refusal = question + " " + ForcedAnswerText(force);
          return force;
        };
    run->m_log = RunLog::Open(options.log, ask, error.text);
    if (!run->m_log) {
      if (error.text.empty())
        error.text = refusal;
      return nullptr;
    }
  }
  MidiLogFile* log = run->m_log ? &run->m_log->File() : nullptr;
  const auto logged = [log](MidiBackend& backend) -> std::unique_ptr<MidiBackend> {
    return std::make_unique<LoggingMidiBackend>(backend, *log);
  };

  if (options.simulator && setup.face == RunFace::kGui) {
    // A GUI's sampler is made anew after a transfer left it part-way, so it builds its own stack.
    run->m_guiSimulator = std::make_unique<GuiSimulator>(SimulatorOptions{options.simPaced}, log);
    run->m_guiSimulator->SetDumpToSend(run->m_simDumps.front());
    // As the command line's archive: the dumps given, in turn.
    if (!options.simDumps.empty())
      run->m_guiSimulator->SetArchiveFollowers(
          {run->m_simDumps.begin() + 1, run->m_simDumps.end()});
  } else {
    MidiStackOptions stack;
    stack.simulator = options.simulator;
    stack.simulatorOptions.paced = options.simPaced;
    // The command line says only what kind of dump arrived: a long voice is not kept in memory.
    stack.simulatorOptions.keepsReceivedBlocks = false;
    if (system) {
      stack.systemBackend = system->CreateMidiBackend();
#ifdef _WIN32
      // WinMM's devices, with WinMM's own texts for its error codes.
      stack.services = [](MidiBackend& backend) {
        return std::make_unique<WinmmTextMidiServices>(backend, SystemWinmmApi());
      };
#endif
    }
    if (log)
      stack.layer = logged;
    run->m_stack = MidiStack::Build(std::move(stack));
    // A GUI without the system's MIDI still starts: each transfer then says it cannot open the
    // devices.
    if (!run->m_stack && setup.face == RunFace::kCommandLine) {
      error.text = "this build has no MIDI backend; use --simulator.";
      return nullptr;
    }
    if (SimulatorSession* simulated = run->Simulator())
      simulated->Sampler().SetDumpToSend(run->m_simDumps.front());
  }

  // The stored choice names the system's devices, not the simulator's: a simulated run neither
  // reads nor changes it.
  if (options.simulator)
    run->m_profile = std::make_unique<MemoryProfile>();
  else if (setup.openProfile)
    run->m_profile = system->CreateUserProfile();

  if (setup.chooseDevicesNow && !run->ChooseDevices(error)) {
    error.notes = run->Notes();
    return nullptr;
  }
  return run;
}

ProgramRun::ProgramRun(RunOptions options) : m_options(std::move(options)) {}

ProgramRun::~ProgramRun() {
  End();
}

MidiServices* ProgramRun::Services() const {
  if (m_guiSimulator)
    return &m_guiSimulator->Services();
  return m_stack.get();
}

MidiServices* ProgramRun::SystemMidi() const {
  return m_stack && !m_stack->Simulator() ? m_stack.get() : nullptr;
}

SimulatorSession* ProgramRun::Simulator() const {
  return m_stack ? m_stack->Simulator() : nullptr;
}

bool ProgramRun::ChooseDevices(RunError& error) {
  error = {};
  m_notes.clear();
  if (ChooseStartupDevices(Services(), m_profile.get(), m_options.in, m_options.out, &m_notes,
                           error.text))
    return true;
  error.usage = true;
  return false;
}

std::string ProgramRun::End() {
  // The devices log their closing as they go.
  m_guiSimulator.reset();
  m_stack.reset();
  return m_log ? m_log->Close() : "";
}
