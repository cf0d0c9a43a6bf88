// A GUI's Send or Get from its menu, toolbar or a dropped file, the same in every GUI: the file
// opened last offered by the next Send's open dialog (once), the simulated sampler made ready,
// the Send prepared (the audio question, the long-send check, the wire time under its prompt),
// the command run, and what the view and the status bar then show. A front end keeps one, runs
// each transfer through it inside its own scope (windows disabled, waits that repaint) and shows
// what it hands back, or runs it on its transfer thread (ThreadJob).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "session/transfer_thread.h"
#include "session/view_content.h"
#include "transfer/dump_transfer.h"

class AudioSendBox;
class CancelRequest;
class GuiSimulator;
class MidiServices;
class UserInterface;

class GuiTransfer {
 public:
  // The file the user opened: the next Send's open dialog starts with it chosen. Empty: none.
  void OfferToNextSend(std::string path) { m_sendSuggestion = std::move(path); }

  // Runs the command of `direction`: its messages go through `ui`, the audio question is drawn
  // by `box`, and `cancel` stops it. Over `simulator` when there is one (made ready first: a
  // sampler left part-way is replaced, services and all), else over `midi`, the system's. Nothing
  // when nothing was transferred (a file dialog was cancelled): the view and the status bar then
  // stay as they were.
  std::optional<TransferView> Run(TransferDirection direction, UserInterface& ui,
                                  CancelRequest& cancel, MidiServices* midi, AudioSendBox& box,
                                  GuiSimulator* simulator) {
    return Run(direction, ui, cancel, midi, box, simulator, TakeSendSuggestion(direction));
  }
  // The same with the suggestion for the Send's open dialog given (empty: none).
  std::optional<TransferView> Run(TransferDirection direction, UserInterface& ui,
                                  CancelRequest& cancel, MidiServices* midi, AudioSendBox& box,
                                  GuiSimulator* simulator, std::string sendSuggestion);

  // The command of `direction` as a job for a transfer thread, made on the GUI thread (the file
  // to offer is taken now): the status bar says what runs, and `dropped`, when given, is the
  // file a Send sends without its open dialog. This object, `cancel`, `midi` and `simulator`
  // are the thread's until it ends.
  TransferThread::Job ThreadJob(TransferDirection direction, CancelRequest& cancel,
                                MidiServices* midi, GuiSimulator* simulator,
                                std::optional<std::string> dropped);

  const CDumpTransfer& Transfer() const { return m_transfer; }

 private:
  // The file opened last, for a Send (once); empty for a Get or when none.
  std::string TakeSendSuggestion(TransferDirection direction);

  CDumpTransfer m_transfer;
  std::string m_sendSuggestion;
};
