/*
 * Puts a TransferOutcome into words. HowFar and KeptIn make the parts, and the public functions
 * join them and add the full stop.
 */
#include "session/transfer_outcome.h"

namespace {

std::string Blocks(int32_t n) {
  return std::to_string(n) + (n == 1 ? " block" : " blocks");
}

// "12 of 74 blocks received" / "12 of 74 blocks sent"; "nothing received" before the header.
std::string HowFar(const TransferOutcome& outcome) {
  const char* verb = outcome.get ? "received" : "sent";
  // The block counts are used only once the header has passed.
  if (!outcome.headerDone)
    return std::string("nothing ") + verb;
  return std::to_string(outcome.blocksDone) + " of " + Blocks(outcome.totalBlocks) + " " + verb;
}

// Starts with its own comma, so it can follow HowFar directly and vanish when nothing was kept.
std::string KeptIn(const TransferOutcome& outcome) {
  return outcome.keptPartial.empty() ? "" : ", kept in \"" + outcome.keptPartial + "\"";
}

}  // namespace

std::string OutcomeText(const TransferOutcome& outcome) {
  // Cancelled is tested before the result, so a cancelled transfer is not reported as failed
  // whatever its result says.
  if (outcome.cancelled)
    return "Cancelled: " + HowFar(outcome) + KeptIn(outcome) + ".";
  if (outcome.result != DUMP_OK)
    return "Failed: " + HowFar(outcome) + KeptIn(outcome) + ".";
  // A good result without a header or a file gives no text, which ViewAfterTransfer takes as
  // nothing to show.
  if (!outcome.headerDone || outcome.path.empty())
    return "";
  if (outcome.get)
    return "Received " + Blocks(outcome.totalBlocks) + " into " + outcome.path;
  return "Sent " + Blocks(outcome.totalBlocks) + " from " + outcome.path;
}

std::string KeptPartialText(const TransferOutcome& outcome) {
  if (outcome.keptPartial.empty())
    return "";
  return HowFarText(outcome);
}

std::string HowFarText(const TransferOutcome& outcome) {
  return HowFar(outcome) + KeptIn(outcome) + ".";
}
