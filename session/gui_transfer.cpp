#include "session/gui_transfer.h"

#include "files/file_summary.h"
#include "session/gui_simulator.h"
#include "session/send_preparation.h"
#include "session/suggested_file_choice.h"
#include "session/transfer_commands.h"

std::optional<TransferView> GuiTransfer::Run(TransferDirection direction, UserInterface& ui,
                                             CancelRequest& cancel, MidiServices* midi,
                                             AudioSendBox& box, GuiSimulator* simulator) {
  const bool send = direction == kDirectionSend;
  // The file opened last starts the Send's open dialog, once.
  std::optional<SuggestedFileChoice> suggestion;
  if (send && !m_sendSuggestion.empty()) {
    suggestion.emplace(ui, std::move(m_sendSuggestion));
    m_sendSuggestion.clear();
  }
  UserInterface& shown = suggestion ? static_cast<UserInterface&>(*suggestion) : ui;
  // Before the context is made: a fresh sampler comes with services of its own.
  if (simulator) {
    simulator->BeforeTransfer();
    midi = &simulator->Services();
  }
  SendPreparation preparation(shown, box);
  TransferContext prompted =
      ProgramTransferContext(send ? preparation.PromptedUi() : shown, cancel, midi);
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
