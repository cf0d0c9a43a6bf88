// A GUI's Send or Get from its menu, toolbar or a dropped file, the same in every GUI: the file
// opened last offered by the next Send's open dialog (once), the simulated sampler made ready,
// the Send prepared (the audio question, the long-send check, the wire time under its prompt),
// the command run, and what the view and the status bar then show. A front end keeps one, runs
// each transfer through it inside its own scope (windows disabled, waits that repaint) and shows
// what it hands back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
                                  GuiSimulator* simulator);

  const CDumpTransfer& Transfer() const { return m_transfer; }

 private:
  CDumpTransfer m_transfer;
  std::string m_sendSuggestion;
};
