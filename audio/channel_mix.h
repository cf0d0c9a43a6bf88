// One mono signal from interleaved frames: all channels mixed (their mean), or one of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/prepare_options.h"

// Writes `frames` mono samples to `out` from `frames` x `channels` interleaved samples. "Left" is
// the first channel, "right" the second; a mono file gives its one channel for either.
void MixToMono(const float* in, size_t frames, int32_t channels, ChannelChoice choice, float* out);

// Whether the mono signal holds more bits than its source's samples did (a mean of several).
bool MixAddsBits(int32_t channels, ChannelChoice choice);
