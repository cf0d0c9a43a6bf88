// Putting one whole transfer together from a direction: the one place where the concrete
// endpoints (the MIDI port's and the file's) are named.
#pragma once

#include "transfer/dump_transfer.h"
#include "transfer/transfer_context.h"

// Creates both endpoints (the MIDI one first), runs transfer.DoTransfer and deletes both,
// whatever happened; what it came to is in transfer.LastOutcome().
void StartTransfer(CDumpTransfer& transfer, TransferDirection direction,
                   const TransferContext& context);
