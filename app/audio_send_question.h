// The question a Send asks about a file chosen that would not play as it sounds (a WAV file at a
// rate the sampler does not play, or one it refuses) or that is another audio file: whether to
// make it a 36000 Hz mono voice first. Yes prepares it; No sends the file as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/prepared_source.h"
#include "platform/ui/user_interface.h"

class AudioSendQuestion : public SourcePreparer {
 public:
  // Asks and tells through `ui`, which outlives the question.
  explicit AudioSendQuestion(UserInterface& ui) : m_ui(ui) {}
  Outcome Prepare(const std::string& path, std::vector<uint8_t>& wavImage) override;

 private:
  UserInterface& m_ui;
};

// The question for `path`, or empty when the file goes as it is without one.
std::string AudioSendQuestionFor(const std::string& path);
