// The one WAV header this program writes: 44 bytes in front of 16-bit mono PCM samples.
#pragma once

#include <cstdint>

// The canonical 44-byte header of `frames` 16-bit mono samples at `sampleRate`.
void MakeWav16Header(uint8_t* header, uint32_t frames, int32_t sampleRate);
