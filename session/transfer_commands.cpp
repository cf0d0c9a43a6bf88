#include "session/transfer_commands.h"

#include <optional>

#include "files/prepared_source.h"
#include "sim/simulated_panel_user.h"

void RunSendCommand(CDumpTransfer& transfer, const TransferCommandOptions& options) {
  std::optional<ScopedSourcePreparer> preparerInstalled;
  if (options.preparer)
    preparerInstalled.emplace(options.preparer);
  transfer.StartTransfer(kDirectionSend);
}

void RunGetCommand(CDumpTransfer& transfer, const TransferCommandOptions& options) {
  std::optional<SimulatedPanelUser> panel;
  if (options.simulatedSampler)
    panel.emplace(*options.simulatedSampler);
  transfer.StartTransfer(kDirectionGet);
}
