// What a MIDI command of the command line runs in: the console user interface, the profile, the
// MIDI services (the system's, or the built-in simulated sampler) with the optional log, and the
// devices chosen for this run; and the transfer context made of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/console_ui.h"
#include "cli/global_options.h"
#include "platform/clock/cancel_request.h"
#include "platform/profile/profile.h"
#include "session/program_run.h"
#include "transfer/transfer_context.h"

class CommandSession {
 public:
  // A signal's cancel request may be given (it must outlive the session); otherwise the session
  // has one of its own.
  CommandSession(const GlobalOptions& options, ConsoleOptions console,
                 CancelRequest* cancel = nullptr);
  ~CommandSession();
  CommandSession(const CommandSession&) = delete;
  CommandSession& operator=(const CommandSession&) = delete;

  // Makes the run (session/program_run.h): the MIDI stack, the profile, the log, the simulated
  // sampler with its --sim-dump, the devices listed with --in and --out applied.
  // kExitOk, or the status to end with once the reason has been printed. A listing (kListing)
  // opens no profile where no device can be listed and no profile is there: nothing would be
  // marked as chosen, and nothing said of the profile.
  enum class Use { kTransfer, kListing };
  int Begin(Use use = Use::kTransfer);

  // Null unless the run uses the simulated sampler.
  SimulatorSession* Simulator() { return m_run ? m_run->Simulator() : nullptr; }
  // Every --sim-dump in turn, as the simulated sampler sends them; the first it holds already.
  const std::vector<SimDump>& SimDumps() const { return m_run->SimDumps(); }
  ConsoleUserInterface& Ui() { return m_ui; }
  Profile* StoredProfile() { return m_run ? m_run->StoredProfile() : nullptr; }
  // What a transfer of this run uses: the console, the program's clock, the cancel request, the
  // MIDI services and the devices chosen now.
  TransferContext Context();

  // Releases the MIDI services and closes the log. With --log, a log that could not be written
  // in full (a full disk) is said here, once, with the reason: kExitFailed then, kExitOk
  // otherwise.
  int EndLog();

 private:
  static std::string NoteFor(const UserMessage& message);

  const GlobalOptions& m_options;
  CancelRequest m_ownCancel;
  CancelRequest& m_cancel;
  ConsoleUserInterface m_ui;
  // The system's devices or the simulated sampler, logged with --log, and the profile.
  std::unique_ptr<ProgramRun> m_run;
};

// Prints "tamblo: TEXT" on stderr: the command line's own messages, apart from the program's.
void PrintCliError(const std::string& text);
