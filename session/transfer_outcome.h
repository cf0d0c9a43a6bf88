// What the last transfer did, in a line for the status bar and the command line:
// "Received 74 blocks into piano.fzv", or where a cancelled or failed Get left what arrived.
#pragma once

#include <string>

#include "transfer/dump_transfer.h"

// The summary of the last StartTransfer; empty when nothing was transferred and nothing
// happened that is worth a word (a file dialog cancelled).
std::string OutcomeText(const TransferOutcome& outcome);

// The one line that names a file written in part and kept ("12 of 74 blocks received, kept in
// "piano.fzv.partial"."); empty when none was kept.
std::string KeptPartialText(const TransferOutcome& outcome);

// How far the transfer got and what of it was kept, whatever it came to: "3 of 9 blocks sent.",
// "nothing received.", or the kept partial file's line.
std::string HowFarText(const TransferOutcome& outcome);
