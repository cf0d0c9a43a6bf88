#include "cli/transfer_command.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "cli/command_session.h"
#include "files/file_naming.h"
#include "files/path_checks.h"
#include "platform/console/signal_cancel.h"
#include "session/sim_dump_choice.h"
#include "session/transfer_commands.h"
#include "session/transfer_outcome.h"
#include "settings/device_selection.h"
#include "sim/simulator_session.h"
#include "transfer/dump_header.h"
#include "transfer/dump_transfer.h"

namespace {

// A paced cable may still be delivering the sampler's last bytes when the transfer returns.
constexpr uint64_t kSimulatorSettleMs = 5000;

// Whether the log names the file a Get of `typed` may write: the name typed, or that name with
// the extension of any kind of dump.
bool LogIsTheFileWritten(const std::string& log, const std::string& typed) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path logPath = fs::weakly_canonical(log, error);
  if (error)
    return false;
  std::vector<std::string> names = {typed};
  for (const uint8_t kind : {kDataTypeFull, kDataTypeVoice, kDataTypeBank, kDataTypeEffect}) {
    if (const NameForWriting name = NameToWrite(typed, kind); !name.refused)
      names.push_back(name.path);
  }
  for (const std::string& name : names) {
    const fs::path path = fs::weakly_canonical(name, error);
    if (!error && path == logPath)
      return true;
  }
  return false;
}

// The transfer itself, once the session has begun; the exit status.
int RunBegunTransfer(CommandSession& session, SignalCancel& signals, TransferDirection direction,
                     SourcePreparer* preparer, bool force) {
  const bool get = direction != kDirectionSend;
  // With the simulated sampler, its "user" starts the dump once the prompt has been answered.
  TransferContext context = session.Context();
  context.preparer = preparer;
  context.replaceWithoutAsking = force;
  SimulatedSampler* simulated = nullptr;
  // It holds the first --sim-dump for a Get.
  if (SimulatorSession* sim = session.Simulator())
    simulated = &sim->Sampler();

  CDumpTransfer transfer;
  if (get)
    RunGetCommand(transfer, context, simulated);
  else
    RunSendCommand(transfer, context);
  if (const int signal = signals.Signal()) {
    // Whatever the transfer came to, the user stopped it: say how far it got and where what
    // arrived is.
    const std::string text = OutcomeText(transfer.LastOutcome());
    if (!text.empty())
      std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (transfer.LastResult() == DUMP_OK && !transfer.LastFilePath().empty())
      std::printf("%s %s\n", get ? "Received into" : "Sent", transfer.LastFilePath().c_str());
    std::fflush(stdout);
    return SignalCancel::ExitStatusFor(signal);
  }
  if (session.Ui().EndedAtPrompt()) {
    // Ctrl+D at the prompt, as Cancel in the GUI: a choice of the user's, not a failure.
    std::fprintf(stderr, "%s\n", OutcomeText(transfer.LastOutcome()).c_str());
    std::fflush(stderr);
    return kExitOk;
  }
  if (transfer.LastResult() != DUMP_OK) {
    // Once the sampler was asked, the last line says how far the transfer got, even where the
    // sampler's side said nothing (a Get that fails at its first message).
    const TransferOutcome& outcome = transfer.LastOutcome();
    if (!outcome.keptPartial.empty() || session.Ui().SamplerPromptShown())
      PrintCliError(HowFarText(outcome));
    return kExitFailed;
  }

  // A file that was there and was not to be replaced: the refusal has been printed.
  if (session.Ui().Refused())
    return kExitFailed;
  // A file dialog never cancels here (the path is given), but an empty name would say nothing.
  if (!transfer.LastFilePath().empty())
    std::printf("%s %s\n", get ? "Received into" : "Sent", transfer.LastFilePath().c_str());
  if (SimulatorSession* sim = session.Simulator(); sim && !get) {
    sim->Sampler().WaitUntilIdle(kSimulatorSettleMs);
    for (const DumpHeader& header : sim->Sampler().ReceivedHeaders())
      std::printf("The simulated sampler received %s\n", DescribeDump(header).c_str());
  }
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace

int RunTransferCommand(const GlobalOptions& options, TransferDirection direction,
                       const std::string& file, SourcePreparer* preparer) {
  // First in, last out: Ctrl+C and kill cancel the transfer from before the devices open until
  // everything has been released.
  CancelRequest cancel;
  SignalCancel signals(cancel);
  const bool get = direction != kDirectionSend;
  ConsoleOptions console;
  console.cancelledFd = signals.CancelledFd();
  (get ? console.savePath : console.openPath) = file;
  console.waitForEnter = !options.yes;
  console.force = options.force;

  // Before any device is opened or the sampler is asked for anything. The name written takes
  // its extension from the dump's kind: a folder of the typed name is judged once it is known.
  if (get && HasTheFormOfAFolder(file)) {
    PrintCliError(FolderRefusalText(file));
    return kExitFailed;
  }

  // Said before anything else is looked at; the run holds them then.
  if (options.simulator && get) {
    std::vector<SimDump> dumps;
    std::string error;
    bool usage = false;
    if (!ChooseSimDumps(options.simDumps, dumps, error, usage)) {
      PrintCliError(error);
      // A word that is no kind and names nothing is a mistyped option; a file that is there and
      // was refused is a failure.
      return usage ? kExitUsage : kExitFailed;
    }
  }

  // The Get's file is put in place over the log's name once it is whole: the log would be gone.
  if (get && !options.log.empty() && LogIsTheFileWritten(options.log, file)) {
    PrintCliError("--log " + options.log +
                  " names the file the dump is written to: give the log a name of its own.");
    return kExitUsage;
  }

  CommandSession session(options, console, &cancel);
  if (const int status = session.Begin(); status != kExitOk)
    return status;
  const int status = RunBegunTransfer(session, signals, direction, preparer, options.force);
  // A log cut short is said after the transfer's own last line; it fails a run that went well.
  const int logStatus = session.EndLog();
  return status == kExitOk ? logStatus : status;
}
