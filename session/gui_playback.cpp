/*
 * Starts and follows playback through one PlaybackControl and turns its state into what a front
 * end draws. Play and Listen note who started, set the stored device and pass the outcome through
 * Started, which arms the end report; Tick then gives progress while Poll holds, and the end once.
 * Choices and Choose share one list layout, in which entry 0 is the system's default.
 */
#include "session/gui_playback.h"

#include "platform/ui/user_interface.h"

GuiPlayback::GuiPlayback(std::unique_ptr<PlaybackEngine> engine) : m_control(std::move(engine)) {}

// A failed start leaves m_endSaid as it was, so after an end already told the next Tick does not
// announce another.
bool GuiPlayback::Started(bool ok, const std::string& error, UserInterface& ui) {
  if (!ok)
    ui.ShowMessage(error);
  else
    m_endSaid = false;
  return ok;
}

bool GuiPlayback::Play(const std::string& path, Profile* profile, UserInterface& ui,
                       PlaybackOrigin origin) {
  m_origin = origin;
  m_path = path;
  // Read from the profile at each start, so a device chosen in the dialog counts from the next
  // playback on.
  m_control.SetDevice(StoredAudioOutput(profile));
  std::string error;
  if (path.empty())
    return Started(false, "There is no file to play: get one from the FZ-1 or open one.", ui);
  return Started(m_control.PlayFile(path, 0.0, error), error, ui);
}

bool GuiPlayback::Listen(const std::string& path, const PrepareOptions& options, Profile* profile,
                         UserInterface& ui) {
  m_origin = PlaybackOrigin::kView;
  m_path.clear();
  m_control.SetDevice(StoredAudioOutput(profile));
  std::string error;
  return Started(m_control.PlayPreparedVoice(path, options, error), error, ui);
}

void GuiPlayback::Stop() {
  m_control.Stop();
}

PlaybackView GuiPlayback::Tick(UserInterface& ui) {
  PlaybackView view;
  if (m_control.Poll()) {
    view.playing = true;
    view.playhead = m_control.PlayheadFraction();
    view.statusText = m_control.StatusText();
    return view;
  }
  if (m_endSaid)
    return view;
  // Set before the switch because a timer tick can come in while ShowMessage is up; set after it,
  // that tick would show a second box.
  m_endSaid = true;
  switch (m_control.End()) {
    case PlaybackEnd::kEnded:
      view.statusText = m_control.Problem().empty()
                            ? "Played " + m_control.WhatPlaysText()
                            : "Played what the file holds: " + m_control.Problem();
      break;
    case PlaybackEnd::kStopped:
      view.statusText = "Stopped";
      break;
    case PlaybackEnd::kGone:
      view.statusText = "The audio output went away";
      ui.ShowMessage("The audio output went away while it played.");
      break;
    case PlaybackEnd::kFailed:
      view.statusText = m_control.Problem();
      ui.ShowMessage(m_control.Problem());
      break;
    case PlaybackEnd::kNone:
      break;
  }
  return view;
}

AudioOutputChoices GuiPlayback::Choices(Profile* profile) {
  AudioOutputChoices choices;
  choices.names.push_back(kDefaultAudioOutputName);
  const std::string stored = StoredAudioOutput(profile);
  for (const AudioDevice& device : m_control.Devices()) {
    // The size before the push is the index this device is about to get: with devices A and B and
    // B stored, names holds 2 entries when B is reached, so chosen becomes 2.
    if (device.name == stored)
      choices.chosen = choices.names.size();
    choices.names.push_back(device.name);
  }
  const std::string system = m_control.SystemName();
  // Tested before a missing stored device is appended below, while a size of 1 still means that no
  // device was found.
  if (choices.names.size() == 1)
    choices.note = kNoAudioOutputText;
  else
    choices.note = "Audio system: " + system;
  if (!stored.empty() && choices.chosen == 0) {
    // The stored device is not there now: it stays listed, so that OK keeps it.
    choices.chosen = choices.names.size();
    choices.names.push_back(stored);
    choices.note += "; \"" + stored + "\" is not there now";
  }
  return choices;
}

bool GuiPlayback::Choose(Profile* profile, const AudioOutputChoices& choices, size_t index) {
  if (index >= choices.names.size())
    return false;
  // The default is stored as empty text rather than its label, and Choices reads empty text back
  // as entry 0.
  return StoreAudioOutput(profile, index == 0 ? "" : choices.names[index]);
}
