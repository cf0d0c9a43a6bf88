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
  if (!stop)
    return false;
  // The transfer runs on while the question is open, and may have ended meanwhile: then Yes
  // closes the window now.
  if (!owner.IsTransferRunning())
    return true;
  owner.QuitAfterTransfer();
  owner.Cancel().Request();
  return false;
}
