// What a GUI's Send does between the file chosen and the sampler's prompt, the same in every GUI:
// an audio file that would not play as it sounds is asked about (the audio box), a Send longer
// than ten minutes on the wire is confirmed, and the sampler's prompt says how long the dump
// takes on the wire. A front end makes one for each Send and runs the Send with PromptedUi() and
// Preparer() in its transfer context.
#pragma once

#include <string>

#include "files/file_summary.h"
#include "session/audio_send_question.h"
#include "session/long_send_check.h"
#include "session/send_time_note.h"

class SendPreparation {
 public:
  // Shows and asks through `shown` and `box`; neither is owned, both outlive the Send.
  SendPreparation(UserInterface& shown, AudioSendBox& box)
      : m_audioQuestion(shown, box),
        m_longSendCheck(m_audioQuestion, shown),
        m_timeNote(shown, m_longSendCheck.WireNote()) {}
  SendPreparation(const SendPreparation&) = delete;
  SendPreparation& operator=(const SendPreparation&) = delete;

  // The user interface of the Send: the one given, with the wire time under the sampler prompt.
  UserInterface& PromptedUi() { return m_timeNote; }
  // What reads the file chosen, for the transfer context.
  SourcePreparer& Preparer() { return m_longSendCheck; }
  // After the Send: what a file sent as it is plays like ("plays 3.5 semitones low"); empty when
  // it plays as it sounds or was made into a voice.
  const std::string& OffPitch() const { return m_audioQuestion.OffPitch(); }
  // The voice made of the file chosen, as the Send read it; null when the file went as it is.
  const FileSummary* MadeVoice() const { return m_longSendCheck.MadeVoice(); }

 private:
  AudioSendQuestion m_audioQuestion;
  LongSendCheck m_longSendCheck;
  SendTimeNote m_timeNote;
};
