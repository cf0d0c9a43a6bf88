// The box a Send shows for an audio file that would not play as it sounds: the question's text,
// the sampler's rates to make a voice at (each with its length, its share of the sampler's memory
// and its time on the wire), the channel of a stereo file, and Yes (make the voice), No (send the
// file as it is) or Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "audio/prepare_options.h"

class QWidget;

struct AudioSendFacts {
  std::string question;
  int32_t sampleRate = 0;
  int32_t channels = 0;
  int64_t frames = 0;
  // What sending the file as it is comes to ("plays 3.5 semitones low"); empty: nothing to say.
  std::string asItIs;
};

enum class AudioSendAction { kConvert, kAsItIs, kCancel };

struct AudioSendAnswer {
  AudioSendAction action = AudioSendAction::kCancel;
  PrepareOptions options;  // for kConvert
};

AudioSendAnswer AskAudioSend(QWidget* owner, const AudioSendFacts& facts);
