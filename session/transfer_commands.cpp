#include "session/transfer_commands.h"

#include "sim/simulated_panel_user.h"

void RunSendCommand(CDumpTransfer& transfer, const TransferContext& context) {
  transfer.StartTransfer(kDirectionSend, context);
}

void RunGetCommand(CDumpTransfer& transfer, const TransferContext& context,
                   SimulatedSampler* simulatedSampler) {
  if (!simulatedSampler) {
    transfer.StartTransfer(kDirectionGet, context);
    return;
  }
  SimulatedPanelUser panel(*simulatedSampler, context.Ui());
  transfer.StartTransfer(kDirectionGet, TransferContext(context, panel));
}
