// The line a WAV file sent as it is gets when it will not play as it sounds or is refused.
#include <gtest/gtest.h>

#include "files/rate_hint.h"

namespace {

// Mono PCM of 8 or 16 bits gets a pitch hint when its rate is off the sampler's nearest one and an
// empty string when it is close; stereo or float input gets the refusal instead. The shift is 12 *
// log2(played / file rate): 36000 / 44100 gives -3.5, so "3.5 semitones low".
TEST(RateHint, SaysHowTheFilePlaysOrWhyItIsRefused) {
  const struct {
    // Format tag (1 is PCM, 3 is float), channels, rate in Hz, bits per sample.
    WavFormatFacts format;
    // Empty means no hint: 36170 Hz is 0.47% from 36000 and stays silent, while 35800 Hz is 0.56%
    // away and gets one.
    const char* hint;
  } cases[] = {
      {{1, 1, 44100, 16},
       "piano.wav: 44100 Hz plays at 36000 Hz on the sampler (3.5 semitones low); --resample "
       "converts it"},
      {{1, 1, 22050, 8},
       "piano.wav: 22050 Hz plays at 18000 Hz on the sampler (3.5 semitones low); --resample "
       "converts it"},
      {{1, 1, 8000, 16},
       "piano.wav: 8000 Hz plays at 9000 Hz on the sampler (2.0 semitones high); --resample "
       "converts it"},
      {{1, 1, 35800, 16},
       "piano.wav: 35800 Hz plays at 36000 Hz on the sampler (0.1 semitones high); --resample "
       "converts it"},
      {{1, 1, 36000, 16}, ""},
      {{1, 1, 36170, 16}, ""},  // within 0.5%
      {{1, 1, 17950, 8}, ""},
      {{1, 1, 9040, 16}, ""},
      {{1, 2, 44100, 16},
       "piano.wav: 44100 Hz, stereo, 16-bit is not a WAV file the sampler takes as it is; "
       "--resample converts it to a 36000 Hz mono 16-bit voice"},
      {{3, 1, 48000, 32},
       "piano.wav: 48000 Hz, mono, 32-bit float is not a WAV file the sampler takes as it is; "
       "--resample converts it to a 36000 Hz mono 16-bit voice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.format.sampleRate) + " Hz, " + std::to_string(c.format.channels) +
                 " channels");
    EXPECT_EQ(RateHint("piano.wav", c.format), c.hint);
  }
}

}  // namespace
