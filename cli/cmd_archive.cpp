// tamblo archive [DIR]: dumps received one after another into a folder, named from their content
// (session/archive.h), with one line for each and a summary at the end.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "library/catalogue.h"
#include "platform/clock/local_time.h"
#include "platform/console/signal_cancel.h"
#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"
#include "session/archive.h"
#include "session/archive_index.h"
#include "session/catalogue_archive_index.h"
#include "session/sim_dump_choice.h"
#include "sim/simulator_session.h"

namespace {

// Takes the archive command from its command line to its exit status. The registration binds the
// options to a shared argument struct, and its callback hands that to the run function. The run
// function makes the folder, opens the catalogue and begins the device session in that order, so
// that each failure ends the command before any dump is waited for. The receiving itself is done
// by RunArchive, which reports back through the console report while the lines are printed here.
struct ArchiveArguments {
  std::string folder = ".";
  // Zero means --count was not given: the option's check lets only positive numbers through. The
  // same holds for idleSeconds.
  unsigned count = 0;
  double idleSeconds = 0;
  bool keepDuplicates = false;
};

// Each dump's line is a result (stdout); the waiting line and the index's problems are messages.
class ConsoleArchiveReport : public ArchiveReport {
 public:
  void Waiting() override {
    std::fprintf(stderr, "%s\n", ArchiveWaitingText("Ctrl+C").c_str());
    std::fflush(stderr);
  }
  void DumpEnded(const ArchiveEntry& entry) override {
    // Both streams often share one terminal, so stderr is flushed before the result is printed.
    // Flushing stdout after each dump lets a reader at the other end of a pipe see the line at
    // once.
    std::fflush(stderr);
    std::printf("%s\n", ArchiveEntryText(entry).c_str());
    std::fflush(stdout);
    if (!entry.indexProblem.empty())
      PrintCliError(entry.indexProblem);
  }
};

int RunArchiveCommand(const GlobalOptions& options, const ArchiveArguments& arguments) {
  // Declared first because the signal handling and the session both work on it; being destroyed
  // last, it outlives them.
  CancelRequest cancel;
  SignalCancel signals(cancel);
  ConsoleOptions console;
  console.cancelledFd = signals.CancelledFd();
  console.waitForEnter = !options.yes;
  console.waitingNotice = false;

  // A wrong --sim-dump is said before the folder is made; the run holds them all then.
  if (options.simulator) {
    // This list serves only the check and is dropped here; the archive later takes its dumps from
    // the session.
    std::vector<SimDump> dumps;
    std::string error;
    bool usage = false;
    if (!ChooseSimDumps(options.simDumps, dumps, error, usage)) {
      PrintCliError(error);
      return usage ? kExitUsage : kExitFailed;
    }
  }
  if (!MakeFolderForOutput(arguments.folder))
    return kExitFailed;

  // What is received goes into the library too; a catalogue that cannot be written stops the
  // archive before it waits for the first dump.
  CatalogueResult opened;
  const std::unique_ptr<Catalogue> catalogue =
      Catalogue::Open(LibraryFileOf(options), CatalogueAccess::kWrite, opened);
  if (!catalogue) {
    PrintCliError(opened.text);
    return kExitFailed;
  }
  // The index works on the catalogue by reference and the archive options hold only a raw pointer
  // to the index. Declared in this order, each is destroyed before what it depends on.
  const std::unique_ptr<ArchiveIndex> index = MakeCatalogueArchiveIndex(
      *catalogue, [] { return static_cast<int64_t>(std::time(nullptr)); }, {},
      MakeFolderArchiveIndex(arguments.folder));

  CommandSession session(options, console, &cancel);
  if (const int status = session.Begin(); status != kExitOk)
    return status;
  ArchiveOptions archive;
  archive.folder = arguments.folder;
  archive.count = arguments.count;
  // Seconds become whole milliseconds: --idle 2.5 gives 2500. The cast drops any fraction of a
  // millisecond.
  archive.idleMs = static_cast<uint64_t>(arguments.idleSeconds * 1000);
  archive.keepDuplicates = arguments.keepDuplicates;
  archive.index = index.get();
  archive.localNow = [] { return LocalTime(std::time(nullptr)); };
  if (SimulatorSession* sim = session.Simulator()) {
    archive.simulated = &sim->Sampler();
    archive.simDumps = session.SimDumps();
  }
  ConsoleArchiveReport report;
  const ArchiveSummary summary = RunArchive(session.Context(), archive, report);
  std::fflush(stderr);
  std::printf("%s\n", ArchiveSummaryText(summary).c_str());
  std::fflush(stdout);
  // The order of these returns matters: a signal decides the status even though the summary has
  // been printed, then an end at the prompt counts as success, and only otherwise does the summary
  // decide.
  if (const int signal = signals.Signal())
    return SignalCancel::ExitStatusFor(signal);
  if (session.Ui().EndedAtPrompt())
    return kExitOk;
  return summary.ExitStatus();
}

}  // namespace

CliCommand RegisterArchiveCommand(CLI::App& app, GlobalOptions& options) {
  auto* sub = app.add_subcommand(
      "archive", "receive dumps one after another into DIR, each named from its content");
  // The parser writes into these fields and the callback reads them after this function has
  // returned, so the callback shares their ownership.
  auto arguments = std::make_shared<ArchiveArguments>();
  sub->add_option("DIR", arguments->folder,
                  "the folder to archive into (made when it is not there; default: this one)");
  sub->add_option("--count", arguments->count, "stop after N dumps")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  sub->add_option("--idle", arguments->idleSeconds, "stop when no dump has begun for SECONDS")
      ->type_name("SECONDS")
      ->check(CLI::PositiveNumber);
  sub->add_flag("--keep-duplicates", arguments->keepDuplicates,
                "write a dump whose content the folder holds already, under a name of its own");
  AddDeviceOptions(*sub, options);
  AddYesOption(*sub, options);
  AddSimulatorOptions(*sub, options, SimulatorUse::kGet);
  AddLogOption(*sub, options);
  AddLibraryOption(*sub, options);
  return CliCommand(sub, [&options, arguments] { return RunArchiveCommand(options, *arguments); });
}
