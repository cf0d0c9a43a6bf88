#include "transfer/dump_transfer.h"

#include <utility>

#include "platform/clock/cancel_request.h"
#include "platform/ui/user_interface.h"
#include "transfer/dump_progress_dlg.h"

namespace {

// The driver's own message; a transfer the user cancelled is summed up by its caller instead.
void ShowSendDataError(const TransferContext& context) {
  if (!context.cancel.Requested())
    context.Ui().ShowMessage(kSendDataErrorText);
}

}  // namespace

void CDumpTransfer::BeginOutcome(bool get) {
  m_outcome = TransferOutcome{};
  m_outcome.get = get;
  m_outcome.result = DUMP_FAILED;
}

void CDumpTransfer::RecordFile(std::string path, std::string keptPartial) {
  m_outcome.path = std::move(path);
  m_outcome.keptPartial = std::move(keptPartial);
}

DumpStatus CDumpTransfer::DoTransfer(CDumpEndpoint* source, CDumpEndpoint* destination,
                                     const TransferContext& context) {
  const DumpStatus result = CopyDump(source, destination, context);
  m_outcome.result = result;
  m_outcome.cancelled = result != DUMP_OK && context.cancel.Requested();
  return result;
}

DumpStatus CDumpTransfer::CopyDump(CDumpEndpoint* source, CDumpEndpoint* destination,
                                   const TransferContext& context) {
  m_outcome.headerDone = false;
  m_outcome.totalBlocks = 0;
  m_outcome.waveBlocks = 0;
  m_outcome.blocksDone = 0;
  CDumpProgressDlg progress(context.Ui());

  DumpStatus status = source->Open();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK) {
    ShowSendDataError(context);
    return DUMP_FAILED;
  }
  status = destination->Open();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK)
    return DUMP_FAILED;

  // Kept cleared: a source fills only the fields it knows, and nothing reads the rest, but
  // reading an indeterminate byte would be undefined behaviour here.
  DumpHeader header{};
  if (source->ReadHeader(&header) != DUMP_OK)
    return DUMP_FAILED;
  if (destination->WriteHeader(header) != DUMP_OK)
    return DUMP_FAILED;

  const uint16_t totalBlocks = header.totalBlocks;
  m_outcome.headerDone = true;
  m_outcome.totalBlocks = totalBlocks;
  m_outcome.waveBlocks = header.waveBlocks;
  progress.StartProgress(totalBlocks);
  // A wider signed index, so that every count up to 65535 is reached in full.
  for (int32_t i = 0; i < totalBlocks; ++i) {
    // Between blocks nothing waits, so a cancel is looked at here too: a Send from a file that
    // never waits for the sampler still stops.
    if (context.cancel.Requested())
      return DUMP_FAILED;
    if (source->ReadBlock(&g_transferBlock) != DUMP_OK)
      return DUMP_FAILED;
    if (destination->WriteBlock(&g_transferBlock) != DUMP_OK)
      return DUMP_FAILED;
    m_outcome.blocksDone = i + 1;
    progress.SetProgress(i);
  }

  status = source->Close();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK) {
    ShowSendDataError(context);
    return DUMP_FAILED;
  }
  status = destination->Close();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK)
    return DUMP_FAILED;
  return DUMP_OK;
}
