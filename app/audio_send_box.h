// The Qt drawing of the box a Send shows for an audio file that would not play as it sounds
// (session/audio_send_box.h says what it holds): a question box with the rate and channel lists
// between its texts and its buttons.
#pragma once

#include "session/audio_send_box.h"

class GuiPlayback;
class Profile;
class QWidget;
class UserInterface;

class QtAudioSendBox : public AudioSendBox {
 public:
  // The box is owned by `owner` (the main window), when there is one. With `playback`, its
  // Listen button plays the voice the chosen rate and channel would make (on the device stored
  // in `profile`; a failure said through `ui`).
  explicit QtAudioSendBox(QWidget* owner, GuiPlayback* playback = nullptr,
                          Profile* profile = nullptr, UserInterface* ui = nullptr)
      : m_owner(owner), m_playback(playback), m_profile(profile), m_ui(ui) {}
  AudioSendAnswer Ask(const AudioSendFacts& facts) override;

 private:
  QWidget* m_owner;
  GuiPlayback* m_playback;
  Profile* m_profile;
  UserInterface* m_ui;
};
