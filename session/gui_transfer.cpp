#include "session/gui_transfer.h"

#include "files/file_summary.h"
#include "session/gui_simulator.h"
#include "session/send_preparation.h"
#include "session/suggested_file_choice.h"
#include "session/transfer_commands.h"

std::optional<TransferView> GuiTransfer::Run(int16_t direction, const TransferContext& context,
                                             AudioSendBox& box, GuiSimulator* simulator) {
  const bool send = direction == kDirectionSend;
  // The file opened last starts the Send's open dialog, once.
  std::optional<SuggestedFileChoice> suggestion;
  if (send && !m_sendSuggestion.empty()) {
    suggestion.emplace(context.Ui(), std::move(m_sendSuggestion));
    m_sendSuggestion.clear();
  }
  UserInterface& shown = suggestion ? static_cast<UserInterface&>(*suggestion) : context.Ui();
  if (simulator)
    simulator->BeforeTransfer();
  SendPreparation preparation(shown, box);
  TransferContext prompted(context, send ? preparation.PromptedUi() : shown);
  if (send) {
    prompted.preparer = &preparation.Preparer();
    RunSendCommand(m_transfer, prompted);
  } else {
    RunGetCommand(m_transfer, prompted, simulator ? &simulator->Session().Sampler() : nullptr);
  }
  if (simulator)
    simulator->AfterTransfer(direction, m_transfer.LastResult());
  return ViewAfterTransfer(m_transfer.LastOutcome(), m_transfer.LastFilePath(),
                           preparation.OffPitch(), preparation.MadeVoice());
}
