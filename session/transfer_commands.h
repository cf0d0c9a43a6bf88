// The Send and Get commands as every front end calls them: one whole transfer each, put together
// by StartTransfer (session/start_transfer.h) from the context the front end made.
#pragma once

#include "transfer/dump_transfer.h"
#include "transfer/transfer_context.h"

class CancelRequest;
class MidiServices;
class SimulatedSampler;
class UserInterface;

// What a transfer a front end starts now uses: its user interface and cancel request, the
// program's clock, `midi` (the simulator's or the system's services) and the devices chosen.
TransferContext ProgramTransferContext(UserInterface& ui, CancelRequest& cancel,
                                       MidiServices* midi);

// A file to the sampler; what it came to is in transfer.LastOutcome(). A Send reads what the
// context's preparer makes of the chosen file. A cancel already asked for stops it at once (the
// front end clears the request when a new transfer is to start without one).
void RunSendCommand(CDumpTransfer& transfer, const TransferContext& context);
// The sampler to a file. A file whose folder cannot take it is refused once chosen, before the
// prompt. With the simulated sampler at the far end, its user starts the dump once the prompt
// has been answered, as a user pressing SAVE EXEC would.
void RunGetCommand(CDumpTransfer& transfer, const TransferContext& context,
                   SimulatedSampler* simulatedSampler = nullptr);
