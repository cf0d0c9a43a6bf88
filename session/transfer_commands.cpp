/*
 * Gives StartTransfer its direction and a context. ProgramTransferContext gathers what a transfer
 * needs, and the two commands run it; a Get first adjusts a copy, so the caller's context stays as
 * it was.
 */
#include "session/transfer_commands.h"

#include "platform/clock/clock.h"
#include "platform/midi/chosen_devices.h"

#include "session/start_transfer.h"
#include "sim/simulated_panel_user.h"

void RunSendCommand(CDumpTransfer& transfer, const TransferContext& context) {
  StartTransfer(transfer, kDirectionSend, context);
}

void RunGetCommand(CDumpTransfer& transfer, const TransferContext& given,
                   SimulatedSampler* simulatedSampler) {
  // The user is not asked to start the sampler's dump for a file that cannot be written.
  TransferContext context(given);
  context.checkDestinationFolder = true;
  if (!simulatedSampler) {
    StartTransfer(transfer, kDirectionGet, context);
    return;
  }
  // Stands in front of the context's own user interface; a local is enough because StartTransfer
  // returns only when the transfer is over.
  SimulatedPanelUser panel(*simulatedSampler, context.Ui());
  StartTransfer(transfer, kDirectionGet, TransferContext(context, panel));
}

TransferContext ProgramTransferContext(UserInterface& ui, CancelRequest& cancel,
                                       MidiServices* midi) {
  // The device numbers are read at this call, so a context has to be made after the devices are
  // chosen.
  TransferContext context(ui, DefaultSteadyClock(), cancel);
  context.midi = midi;
  context.midiInDev = g_nMidiInDev;
  context.midiOutDev = g_nMidiOutDev;
  return context;
}
