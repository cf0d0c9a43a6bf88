#include "session/transfer_commands.h"

#include "sim/simulated_panel_user.h"

void RunSendCommand(CDumpTransfer& transfer, const TransferContext& context) {
  transfer.StartTransfer(kDirectionSend, context);
}

void RunGetCommand(CDumpTransfer& transfer, const TransferContext& given,
                   SimulatedSampler* simulatedSampler) {
  // The user is not asked to start the sampler's dump for a file that cannot be written.
  TransferContext context(given);
  context.checkDestinationFolder = true;
  if (!simulatedSampler) {
    transfer.StartTransfer(kDirectionGet, context);
    return;
  }
  SimulatedPanelUser panel(*simulatedSampler, context.Ui());
  transfer.StartTransfer(kDirectionGet, TransferContext(context, panel));
}
