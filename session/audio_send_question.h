// The question a Send asks about a file chosen that would not play as it sounds (a WAV file at a
// rate the sampler does not play, or one it refuses) or that is another audio file: whether to
// make it a mono voice first, at the rate and from the channel the user picks (36000 Hz and both
// channels mixed unless another is picked). Yes prepares it; No, offered only for a file the
// Send takes as it is, sends it so; Cancel sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/prepared_source.h"
#include "platform/ui/user_interface.h"

class AudioSendBox;

class AudioSendQuestion : public SourcePreparer {
 public:
  // Tells through `ui` and asks through `box`; both outlive the question.
  AudioSendQuestion(UserInterface& ui, AudioSendBox& box) : m_ui(ui), m_box(box) {}
  Outcome Prepare(const std::string& path, std::shared_ptr<PreparedWav>& wav) override;

  // What the file sent as it is comes to ("plays 3.5 semitones low"); empty when it was
  // prepared, plays as it sounds, or there was no question.
  const std::string& OffPitch() const { return m_offPitch; }

 private:
  UserInterface& m_ui;
  AudioSendBox& m_box;
  std::string m_offPitch;
};

// The question for `path`, or empty when the file goes as it is without one.
std::string AudioSendQuestionFor(const std::string& path);
