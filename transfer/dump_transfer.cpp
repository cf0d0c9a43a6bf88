#include "transfer/dump_transfer.h"

#include "platform/ui/user_interface.h"
#include "transfer/dump_progress_dlg.h"

DumpStatus CDumpTransfer::DoTransfer(CDumpEndpoint* source, CDumpEndpoint* destination) {
  CDumpProgressDlg progress;

  DumpStatus status = source->Open();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK) {
    ShowMessage(kSendDataErrorText);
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
  progress.StartProgress(totalBlocks);
  // A wider signed index, so that every count up to 65535 is reached in full.
  for (int32_t i = 0; i < totalBlocks; ++i) {
    if (source->ReadBlock(&g_transferBlock) != DUMP_OK)
      return DUMP_FAILED;
    if (destination->WriteBlock(&g_transferBlock) != DUMP_OK)
      return DUMP_FAILED;
    progress.SetProgress(i);
  }

  status = source->Close();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK) {
    ShowMessage(kSendDataErrorText);
    return DUMP_FAILED;
  }
  status = destination->Close();
  if (status == DUMP_CANCELLED)
    return DUMP_OK;
  if (status != DUMP_OK)
    return DUMP_FAILED;
  return DUMP_OK;
}
