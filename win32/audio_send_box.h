// The Win32 drawing of the box a Send shows for an audio file that would not play as it sounds
// (session/audio_send_box.h says what it holds): dialog IDD_AUDIO_SEND, the question and its
// note, the rate and channel lists, and Yes, No and Cancel.
#pragma once

#include <windows.h>

#include "session/audio_send_box.h"

class Win32AudioSendBox : public AudioSendBox {
 public:
  // The dialog is owned by `owner` (the main window); null: by none.
  explicit Win32AudioSendBox(HWND owner) : m_owner(owner) {}
  AudioSendAnswer Ask(const AudioSendFacts& facts) override;

 private:
  HWND m_owner;
};
