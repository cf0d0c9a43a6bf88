#include "cli/transfer_command.h"

#include <cstdio>

#include "cli/command_session.h"
#include "cli/sim_dump_choice.h"
#include "files/path_checks.h"
#include "platform/console/signal_cancel.h"
#include "session/transfer_commands.h"
#include "session/transfer_outcome.h"
#include "settings/device_selection.h"
#include "sim/simulator_session.h"
#include "transfer/dump_transfer.h"

namespace {

// A paced cable may still be delivering the sampler's last bytes when the transfer returns.
constexpr uint64_t kSimulatorSettleMs = 5000;

}  // namespace

int RunTransferCommand(const GlobalOptions& options, int16_t direction, const std::string& file,
                       SourcePreparer* preparer) {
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

  SimDump simDump;
  if (options.simulator && get) {
    std::string error;
    if (!ChooseSimDump(options.simDumps.empty() ? "" : options.simDumps.front(), simDump, error)) {
      PrintCliError(error);
      return kExitUsage;
    }
  }

  CommandSession session(options, console, &cancel);
  if (const int status = session.Begin(); status != kExitOk)
    return status;
  // With the simulated sampler, its "user" starts the dump once the prompt has been answered.
  TransferContext context = session.Context();
  context.preparer = preparer;
  SimulatedSampler* simulated = nullptr;
  if (SimulatorSession* sim = session.Simulator()) {
    if (get)
      sim->Sampler().SetDumpToSend(std::move(simDump));
    simulated = &sim->Sampler();
  }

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
    if (const std::string kept = KeptPartialText(transfer.LastOutcome()); !kept.empty())
      PrintCliError(kept);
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
