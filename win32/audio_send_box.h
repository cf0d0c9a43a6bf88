// The Win32 drawing of the box a Send shows for an audio file that would not play as it sounds
// (session/audio_send_box.h says what it holds): dialog IDD_AUDIO_SEND, the question and its
// note, the rate and channel lists, Listen, and Yes, No and Cancel.
#pragma once

#include <windows.h>

#include "session/audio_send_box.h"

class GuiPlayback;
class Profile;
class UserInterface;

class Win32AudioSendBox : public AudioSendBox {
 public:
  // The dialog is owned by `owner` (the main window); null: by none. With `playback`, its Listen
  // button plays the voice the chosen rate and channel would make (on the device stored in
  // `profile`; a failure said through `ui`).
  explicit Win32AudioSendBox(HWND owner, GuiPlayback* playback = nullptr,
                             Profile* profile = nullptr, UserInterface* ui = nullptr)
      : m_owner(owner), m_playback(playback), m_profile(profile), m_ui(ui) {}
  AudioSendAnswer Ask(const AudioSendFacts& facts) override;

 private:
  HWND m_owner;
  GuiPlayback* m_playback;
  Profile* m_profile;
  UserInterface* m_ui;
};
