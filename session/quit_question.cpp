#include "session/quit_question.h"

#include "platform/clock/cancel_request.h"
#include "platform/ui/user_interface.h"

bool QuitQuestion::MayClose(TransferRunner& owner) {
  if (!owner.IsTransferRunning())
    return true;
  if (m_asking || owner.Cancel().Requested())
    return false;
  m_asking = true;
  const bool stop = owner.Ui().AskYesNo(kStopTransferQuestion);
  m_asking = false;
  // The transfer may have ended while the question was open.
  if (stop && owner.IsTransferRunning()) {
    owner.QuitAfterTransfer();
    owner.Cancel().Request();
  }
  return false;
}
