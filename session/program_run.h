// One run of the program, made in one place for every front end from the options it was given:
// the profile, the MIDI stack over the system's devices (with the platform's own error texts) or
// the simulated sampler with the dump it holds, the log, and the choice of devices: or the error
// that keeps the run from starting. The command line's commands and both GUIs run on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/system_services.h"
#include "session/run_options.h"
#include "sim/simulated_sampler.h"

class GuiSimulator;
class MidiServices;
class MidiStack;
class Profile;
class RunLog;
class SimulatorSession;

// Who runs: the command line keeps what a simulated sampler receives only as far as it says what
// arrived; a GUI's simulated sampler keeps what it was sent for the next Get.
enum class RunFace { kCommandLine, kGui };

struct RunSetup {
  RunFace face = RunFace::kCommandLine;
  // How this front end reaches the system's MIDI backends and the user's profile (the command
  // line loads a module, the Qt GUI has them linked in); unused by a simulated run. Null with the
  // reason in `error` when they cannot be reached.
  std::function<SystemServices*(ProfileModule profile, std::string& error)> system;
  // False for a listing that can find no device and no stored choice: no profile is opened, and
  // the module that holds it is only looked for.
  bool openProfile = true;
  // Asks whether the log may replace a file that is there; true for yes. Empty: only --force
  // allows it, and a no is said as the error (a GUI has no window to ask in yet).
  std::function<bool(const std::string& question)> mayReplace;
  // The device choice is made at once; a GUI makes it later, once its main window is up
  // (ChooseDevices), as its start-up does.
  bool chooseDevicesNow = true;
};

// Why the run could not be made.
struct RunError {
  // The line to show (a console prints it as "tamblo: TEXT"); empty when it has been said already.
  std::string text;
  // A word of the command line is at fault (a device that names none, a --sim-dump that is no
  // kind and no file): the run ends as a usage error.
  bool usage = false;
  // Lines to say before the text: what the device choice found of the stored choice.
  std::vector<std::string> notes;
};

class ProgramRun {
 public:
  // The one way a run is made. Null with the reason in `error`.
  static std::unique_ptr<ProgramRun> Make(const RunOptions& options, const RunSetup& setup,
                                          RunError& error);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The device choice of the start: the stored choice and the rules over the devices there are
  // (settings/device_rules.h: the lone device of a kind, "Ext"), then --in and --out for this run
  // only. False with the error when a device given names none. Each line to say about a stored
  // choice not used as it stands is in Notes() afterwards.
  bool ChooseDevices(RunError& error);
  const std::vector<std::string>& Notes() const { return m_notes; }

  // The profile: the user's, or one in memory for a simulated run (the stored choice names the
  // system's devices, so a simulated run neither reads nor changes it). Null only for a listing
  // that opened none.
  Profile* StoredProfile() const { return m_profile.get(); }
  // The MIDI services the run's transfers go over: the system's devices or the command line's
  // simulated sampler; for a GUI with --simulator, its simulator's (which it makes anew as
  // needed). Null for a GUI that has no system backend.
  MidiServices* Services() const;
  // The system's devices alone; null with the simulator.
  MidiServices* SystemMidi() const;
  // The command line's simulated sampler, holding the first --sim-dump for a Get; null otherwise.
  SimulatorSession* Simulator() const;
  // A GUI's simulated sampler, holding the first --sim-dump for its first Get; null otherwise.
  GuiSimulator* GuiSimulated() const { return m_guiSimulator.get(); }
  // Every --sim-dump in turn (a made-up voice when none was given); empty without the simulator.
  const std::vector<SimDump>& SimDumps() const { return m_simDumps; }
  const RunOptions& Options() const { return m_options; }

  // Releases the MIDI services and closes the log: empty, or the line that says the log could
  // not be written in full. Once; empty afterwards.
  std::string End();

 private:
  explicit ProgramRun(RunOptions options);

  RunOptions m_options;
  std::vector<SimDump> m_simDumps;
  std::unique_ptr<RunLog> m_log;
  std::unique_ptr<Profile> m_profile;
  std::unique_ptr<MidiStack> m_stack;
  std::unique_ptr<GuiSimulator> m_guiSimulator;
  std::vector<std::string> m_notes;
};

// The device choice of a start, for whoever holds the services and the profile (a GUI started
// by a test has no run): what ProgramRun::ChooseDevices does. `notes` may be null.
bool ChooseStartupDevices(MidiServices* services, Profile* profile, const std::string& in,
                          const std::string& out, std::vector<std::string>* notes,
                          std::string& error);
