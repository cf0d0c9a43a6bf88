// The one line that tells a user, when a WAV file is sent as it is, that it will not play as it
// sounds (its rate is not one the sampler plays) or that it is refused for its format, and what
// --resample does about it.
#pragma once

#include <cstdint>
#include <string>

struct WavFormatFacts {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  int32_t sampleRate = 0;
  int16_t bitsPerSample = 0;
};

// Empty when the file plays as it sounds: 8 or 16 bits, mono, and a rate within 0.5% of 36000,
// 18000 or 9000. Without `namingResample` (a GUI, which has no such option) the line says what
// the file is and names no option.
std::string RateHint(const std::string& path, const WavFormatFacts& format,
                     bool namingResample = true);
