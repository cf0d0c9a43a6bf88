#include "session/start_transfer.h"

#include <memory>
#include <new>

#include "files/file_endpoint.h"
#include "midi/midi_endpoint.h"
#include "platform/discard_status.h"
#include "platform/ui/user_interface.h"

namespace {

// Memory running out here must not start a transfer with a missing endpoint; whatever was
// created is still deleted.
template <class Endpoint>
std::unique_ptr<Endpoint> CreateEndpoint(EndpointRole bDestination,
                                         const TransferContext& context) {
  try {
    return std::make_unique<Endpoint>(bDestination, context);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void StartTransfer(CDumpTransfer& transfer, TransferDirection direction,
                   const TransferContext& context) {
  const bool send = direction == kDirectionSend;
  transfer.BeginOutcome(!send);

  // The MIDI endpoint always comes first.
  const EndpointRole midiRole = send ? EndpointRole::kDestination : EndpointRole::kSource;
  const EndpointRole fileRole = send ? EndpointRole::kSource : EndpointRole::kDestination;
  std::unique_ptr<CMidiEndpoint> midi = CreateEndpoint<CMidiEndpoint>(midiRole, context);
  std::unique_ptr<CFileEndpoint> file =
      midi ? CreateEndpoint<CFileEndpoint>(fileRole, context) : nullptr;
  if (!midi || !file) {
    context.Ui().ShowMessage(kNoMemoryForTransferText);
    return;
  }

  CDumpEndpoint* source = send ? static_cast<CDumpEndpoint*>(file.get()) : midi.get();
  CDumpEndpoint* destination = send ? static_cast<CDumpEndpoint*>(midi.get()) : file.get();
  // What it came to stays in the transfer's outcome, for the caller.
  DiscardStatus(transfer.DoTransfer(source, destination, context));
  // Asked before the endpoint goes: it keeps a file written in part only when something arrived.
  transfer.RecordFile(file->Path(), file->KeptPartialPath());

  // The destination goes first, then the source.
  if (send) {
    midi.reset();
    file.reset();
  } else {
    file.reset();
    midi.reset();
  }
}
