/*
 * Reduces each interleaved frame to one sample, by copying a channel or taking the mean of them
 * all.
 */
#include "audio/channel_mix.h"

namespace {
int32_t PickedChannel(int32_t channels, ChannelChoice choice) {
  if (choice == ChannelChoice::kRight && channels > 1)
    return 1;
  return 0;
}
}  // namespace

void MixToMono(const float* in, size_t frames, int32_t channels, ChannelChoice choice, float* out) {
  if (channels == 1) {
    for (size_t i = 0; i < frames; ++i)
      out[i] = in[i];
    return;
  }
  if (choice != ChannelChoice::kMix) {
    const int32_t c = PickedChannel(channels, choice);
    // In a stereo file with kRight, c is 1, so frame 3 comes from in[7].
    for (size_t i = 0; i < frames; ++i)
      out[i] = in[i * channels + c];
    return;
  }
  // Dividing by the channel count keeps the sum within full scale: 1.0 and 0.5 give 0.75.
  const float scale = 1.0f / static_cast<float>(channels);
  for (size_t i = 0; i < frames; ++i) {
    const float* frame = in + i * channels;
    float sum = 0.0f;
    for (int32_t c = 0; c < channels; ++c)
      sum += frame[c];
    out[i] = sum * scale;
  }
}

bool MixAddsBits(int32_t channels, ChannelChoice choice) {
  return channels > 1 && choice == ChannelChoice::kMix;
}
