// Runs transfers: DoTransfer copies a dump from any source endpoint to any destination endpoint,
// through the transfer's context. Which endpoints those are is decided above this room (the
// application layer's StartTransfer puts a transfer together from a direction).
#pragma once

#include <cstdint>
#include <string>

#include "transfer/dump_endpoint.h"
#include "transfer/transfer_context.h"

// The directions of a transfer.
enum class TransferDirection : int16_t {
  kDirectionSend = 1,  // a file to the sampler
  kDirectionGet = 2,   // the sampler to a file
};
using enum TransferDirection;
static_assert(static_cast<int16_t>(kDirectionSend) == 1);
static_assert(static_cast<int16_t>(kDirectionGet) == 2);

// A direction given as a number: 1 is Send, any other value is Get.
constexpr TransferDirection TransferDirectionFromValue(int16_t value) {
  return value == 1 ? kDirectionSend : kDirectionGet;
}

// How the last transfer went, for the front ends' summaries.
struct TransferOutcome {
  bool get = false;  // the sampler to a file (as BeginOutcome was told; DoTransfer alone: false)
  DumpStatus result = DUMP_OK;
  bool cancelled = false;   // the user asked to stop it (the context's cancel request) first
  bool headerDone = false;  // both ends took the header: totalBlocks is known
  uint16_t totalBlocks = 0;
  uint16_t waveBlocks = 0;  // of them, when headerDone
  int32_t blocksDone = 0;   // blocks read and written in full
  std::string path;         // the file read or written; empty when none was chosen
  std::string keptPartial;  // a Get's file written in part, left beside `path`; empty when none
};

class CDumpTransfer {
 public:
  // Copies one dump. DUMP_OK when it was copied, or when an endpoint answered DUMP_CANCELLED (the
  // user dismissed a file dialog: the transfer ends there, quietly); DUMP_FAILED otherwise, a
  // Cancel pressed during the transfer included (LastOutcome says it was cancelled); never
  // DUMP_CANCELLED. Borrows both endpoints; shows its messages and the progress window through
  // the context's user interface.
  DumpStatus DoTransfer(CDumpEndpoint* source, CDumpEndpoint* destination,
                        const TransferContext& context);

  // What the last transfer came to, for callers that report it (the command line's exit
  // status): DoTransfer's result, or DUMP_FAILED when one was begun and never copied (an
  // endpoint could not be created).
  DumpStatus LastResult() const { return m_outcome.result; }
  // The file the last transfer read or wrote, as its caller recorded it (RecordFile); empty when
  // no name was chosen.
  const std::string& LastFilePath() const { return m_outcome.path; }
  const TransferOutcome& LastOutcome() const { return m_outcome; }

  // For the one who puts a whole transfer together: a new outcome in the given direction, failed
  // until DoTransfer says otherwise; and the file it read or wrote, as the file endpoint settled
  // its name, with a file written in part that it kept.
  void BeginOutcome(bool get);
  void RecordFile(std::string path, std::string keptPartial);

 private:
  // DoTransfer's steps, without the outcome's result.
  DumpStatus CopyDump(CDumpEndpoint* source, CDumpEndpoint* destination,
                      const TransferContext& context);

  TransferOutcome m_outcome;
};

// Shown when memory runs out before a transfer could be put together.
inline constexpr const char* kNoMemoryForTransferText = "Not enough memory to start the transfer.";

// The driver's own message, shown when the source fails to open or to close.
inline constexpr const char* kSendDataErrorText = "Error ,Send data a";
