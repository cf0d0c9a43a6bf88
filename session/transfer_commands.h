// The Send and Get commands as every front end calls them: one whole transfer each, put together
// by CDumpTransfer::StartTransfer (session/start_transfer.cpp), with what a front end adds around
// it (an audio file prepared for a Send, the simulated sampler's panel during a Get).
#pragma once

#include "transfer/dump_transfer.h"

class SourcePreparer;
class SimulatedSampler;

struct TransferCommandOptions {
  // A Send reads what this makes of the chosen file (an audio file made a voice); null: the file
  // as it is.
  SourcePreparer* preparer = nullptr;
  // The simulated sampler at the far end, when there is one: during a Get its user starts the
  // dump once the prompt has been answered, as a user pressing SAVE EXEC would.
  SimulatedSampler* simulatedSampler = nullptr;
};

// A file to the sampler (kDirectionSend) or the sampler to a file; what it came to is in
// transfer.LastOutcome(). A cancel already asked for stops it at once (the front end clears the
// request when a new transfer is to start without one).
void RunSendCommand(CDumpTransfer& transfer, const TransferCommandOptions& options);
void RunGetCommand(CDumpTransfer& transfer, const TransferCommandOptions& options);
