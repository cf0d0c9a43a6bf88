/*
 * Runs one Send or Get and builds what the view shows from the state the command leaves in
 * m_transfer. ThreadJob puts the dropped file's choice and the status line in front of the
 * thread's user interface, then calls Run, which adds the suggested file and the preparation for a
 * Send. Each layer holds on to the one below, so the order of the declarations matters.
 */
#include "session/gui_transfer.h"

#include "files/file_summary.h"
#include "session/gui_simulator.h"
#include "session/preset_file_choice.h"
#include "session/running_status.h"
#include "session/send_preparation.h"
#include "session/suggested_file_choice.h"
#include "session/transfer_commands.h"

std::optional<TransferView> GuiTransfer::Run(TransferDirection direction, UserInterface& ui,
                                             CancelRequest& cancel, MidiServices* midi,
                                             AudioSendBox& box, GuiSimulator* simulator,
                                             std::string sendSuggestion) {
  const bool send = direction == kDirectionSend;
  // The file opened last starts the Send's open dialog, once.
  std::optional<SuggestedFileChoice> suggestion;
  if (send && !sendSuggestion.empty())
    suggestion.emplace(ui, std::move(sendSuggestion));
  UserInterface& shown = suggestion ? static_cast<UserInterface&>(*suggestion) : ui;
  // Before the context is made: a fresh sampler comes with services of its own.
  if (simulator) {
    simulator->BeforeTransfer();
    midi = &simulator->Services();
  }
  // Made for a Get too, though only a Send asks through it: the view at the end reads its
  // off-pitch and made-voice results in both cases.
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

std::string GuiTransfer::TakeSendSuggestion(TransferDirection direction) {
  // A Get returns before the member is touched, so the file stays on offer for the next Send.
  if (direction != kDirectionSend)
    return {};
  std::string taken = std::move(m_sendSuggestion);
  // A moved-from string has no guaranteed content; clearing it makes sure a second Send offers
  // nothing.
  m_sendSuggestion.clear();
  return taken;
}

TransferThread::Job GuiTransfer::ThreadJob(TransferDirection direction, CancelRequest& cancel,
                                           MidiServices* midi, GuiSimulator* simulator,
                                           std::optional<std::string> dropped) {
  // The captures are filled when the job is made, not when it runs. Running it moves them out,
  // hence `mutable`, so a job is good for one run.
  return [this, direction, &cancel, midi, simulator, dropped = std::move(dropped),
          suggestion = TakeSendSuggestion(direction)](TransferThreadSide& side) mutable {
    // In front of a dropped file's choice, so that its name is kept as a chosen one's is.
    std::optional<PresetFileChoice> preset;
    if (dropped)
      preset.emplace(side.ui, std::move(*dropped));
    RunningStatusLine line(preset ? static_cast<UserInterface&>(*preset) : side.ui, direction,
                           side.status);
    return Run(direction, line, cancel, midi, side.box, simulator, std::move(suggestion));
  };
}
