// The Qt drawing of the box a Send shows for an audio file that would not play as it sounds
// (session/audio_send_box.h says what it holds): a question box with the rate and channel lists
// between its texts and its buttons.
#pragma once

#include "session/audio_send_box.h"

class QWidget;

class QtAudioSendBox : public AudioSendBox {
 public:
  // The box is owned by `owner` (the main window), when there is one.
  explicit QtAudioSendBox(QWidget* owner) : m_owner(owner) {}
  AudioSendAnswer Ask(const AudioSendFacts& facts) override;

 private:
  QWidget* m_owner;
};
