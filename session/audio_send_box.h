// The box a GUI's Send shows for an audio file that would not play as it sounds: the question's
// text, the sampler's rates to make a voice at (each with its length, its share of the sampler's
// memory and its time on the wire), the channel of a stereo file, and Yes (make the voice), No
// (send the file as it is, offered only for a file the Send takes as it is) or Cancel. Each GUI
// draws it its own way; what it says and offers is here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/prepare_options.h"

struct AudioSendFacts {
  std::string question;  // at the rate offered first, 36000 Hz
  int32_t sampleRate = 0;
  int32_t channels = 0;
  int64_t frames = 0;
  // What sending the file as it is comes to ("plays 3.5 semitones low"); empty: nothing to say.
  std::string asItIs;
  // Whether the Send takes the file as it is (a mono 8- or 16-bit WAV file): only then is No
  // offered. A stereo WAV file or a FLAC file goes as a voice made of it, or not at all.
  bool canSendAsItIs = false;
  // The file the question is about, as it names it: "\"piano.wav\" (44100 Hz, stereo, 24-bit)".
  std::string subject;
  // The file asked about, for the box's Listen.
  std::string path = {};
  // The name the voice has on the sampler (its file name cut to the sampler's 12 bytes), as
  // every view shows a voice's name.
  std::string voiceName = {};
};

enum class AudioSendAction { kConvert, kAsItIs, kCancel };

struct AudioSendAnswer {
  AudioSendAction action = AudioSendAction::kCancel;
  PrepareOptions options;  // for kConvert
};

class AudioSendBox {
 public:
  virtual ~AudioSendBox() = default;
  virtual AudioSendAnswer Ask(const AudioSendFacts& facts) = 0;
};

// The question with `rate` chosen: "Convert ... to a 18000 Hz mono voice for the FZ-1?". A box
// shows it again whenever another rate is chosen.
std::string AudioSendQuestionAt(const AudioSendFacts& facts, int32_t rate);

// The line under the question: what Yes and No do, or, for a file the Send cannot take as it
// is, that Yes makes a voice of it and Cancel sends nothing; then the name the voice gets.
std::string AudioSendNote(const AudioSendFacts& facts);

// One rate the box offers, in the order it offers them (36000 Hz first, the one chosen unless
// the user picks another).
struct AudioSendRateItem {
  int32_t rate;
  std::string text;  // "36000 Hz: 1.25 s, 88 KB (8.6% of the memory), sent in 0:01:05"
};
std::vector<AudioSendRateItem> AudioSendRateItems(const AudioSendFacts& facts);

// The channels offered for a stereo file (both mixed first); none for any other.
struct AudioSendChannelItem {
  ChannelChoice channel;
  const char* text;
};
std::vector<AudioSendChannelItem> AudioSendChannelItems(const AudioSendFacts& facts);
