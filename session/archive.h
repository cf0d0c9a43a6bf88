// The archive: dumps received one after another into a folder until the user stops it, a count
// is reached or no dump has come for a while, each named from its content and written through
// the same partial file as a Get's; a dump already held is not written again. Written once for
// every front end: the command line prints what it reports, the GUIs show it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "sim/simulated_sampler.h"
#include "transfer/dump_transfer.h"
#include "transfer/transfer_context.h"

class ArchiveIndex;

struct ArchiveOptions {
  std::string folder;
  unsigned count = 0;   // stop after this many dumps (0: no limit)
  uint64_t idleMs = 0;  // stop when no dump has begun for this long (0: no limit)
  bool keepDuplicates = false;
  // One progress window for the whole archive, up while it waits too (a GUI's, whose Cancel then
  // stops the wait); otherwise each dump has its own, as a Get has.
  bool oneProgressWindow = false;
  // What the folder holds already; null: the folder's own files, hashed (MakeFolderArchiveIndex).
  ArchiveIndex* index = nullptr;
  // The local time a dump arrived, for the names of banks, full dumps and effects.
  std::function<std::tm()> localNow;
  // With the built-in simulated sampler: it sends these in turn, one for each dump waited for.
  SimulatedSampler* simulated = nullptr;
  std::vector<SimDump> simDumps;
};

// What happened to one dump.
struct ArchiveEntry {
  enum class Kind {
    kReceived,   // written to `path`
    kDuplicate,  // the same bytes are in `path` already: not written again
    kFailed,     // what arrived is in `outcome.keptPartial`, if anything did
  };
  Kind kind = Kind::kFailed;
  std::string path;
  TransferOutcome outcome;
  uint64_t bytes = 0;  // of the file written (or held already)
  // A line of the index's, when what was received could not be recorded there; empty when none.
  std::string indexProblem;
};

struct ArchiveSummary {
  unsigned received = 0;  // written
  unsigned duplicates = 0;
  unsigned failed = 0;
  uint64_t bytes = 0;  // of the files written
  uint64_t elapsedMs = 0;
  bool cancelled = false;     // the user stopped it (Cancel, Ctrl+C, a signal)
  bool idle = false;          // no dump came for the idle time
  bool deviceFailed = false;  // the MIDI devices could not be opened or went away
  // 0 when every dump arrived whole (none at all included), 1 otherwise.
  int ExitStatus() const { return failed > 0 || deviceFailed ? 1 : 0; }
};

// What a front end shows as the archive runs, on the archive's thread.
class ArchiveReport {
 public:
  virtual ~ArchiveReport() = default;
  // Before each wait for the next dump.
  virtual void Waiting() = 0;
  // The sampler has begun dump `number` (from 1).
  virtual void DumpStarted(unsigned number) { (void)number; }
  virtual void DumpEnded(const ArchiveEntry& entry) = 0;
};

// Runs the archive over the context's MIDI devices, which stay open throughout; the sampler's
// prompt goes through the context's user interface once. Returns when the user cancels (the
// context's cancel request), `count` dumps have ended, the idle time has passed, or the devices
// fail.
ArchiveSummary RunArchive(const TransferContext& context, const ArchiveOptions& options,
                          ArchiveReport& report);

// The texts every front end shows.
// "waiting for the next dump (Ctrl+C to stop)": `howToStop` is "Ctrl+C" or "Cancel".
std::string ArchiveWaitingText(const std::string& howToStop);
// "receiving dump 3 (Cancel to stop)".
std::string ArchiveReceivingText(unsigned number, const std::string& howToStop);
// One line for one dump: "Received 9 blocks into DIR/PIANO.fzv", "Already held in
// "DIR/PIANO.fzv": not written again.", or how far a failed one got and where it is kept.
std::string ArchiveEntryText(const ArchiveEntry& entry);
// "Archive: 3 received, 1 duplicate, 1 failed; 27648 bytes in 1:02."
std::string ArchiveSummaryText(const ArchiveSummary& summary);
