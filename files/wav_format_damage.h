// What in a WAV file's fmt fields no real file can have (no channels, no rate, a sample of no
// or of 65535 bits, a frame size that does not fit them), said in words for the user.
#pragma once

#include <cstdint>
#include <string>

#include "files/wav_parser.h"

// Of the fields alone: empty when each can be a real file's.
std::string WavFieldDamage(uint16_t channels, int32_t sampleRate, int16_t bitsPerSample);

// With the frame size too: empty when the fields can be a real file's; else, e.g. "its fmt chunk
// gives 0 channels, which no sound has: the header is damaged".
std::string WavFormatDamage(const WavFormat& format);

// The same for every problem the header walk finds ("it has no data chunk"), then the fields.
std::string WavHeaderDamage(const WavParse& parse);
