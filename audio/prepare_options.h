// How an audio file is made into a voice: the sampler's rate, which channel, and the level; and
// the request that may stop it on the way.
#pragma once

#include <cstdint>

class CancelRequest;

enum class ChannelChoice { kMix, kLeft, kRight };

struct PrepareOptions {
  int32_t targetRate = 36000;  // 36000, 18000 or 9000
  ChannelChoice channel = ChannelChoice::kMix;
  bool normalize = false;  // scale the peak to -0.1 dBFS instead of clipping
  // Looked at between two pieces of the file (Ctrl+C on the command line); null: never asked.
  const CancelRequest* cancel = nullptr;
};

// The rates the sampler plays.
constexpr int32_t kSamplerRates[] = {36000, 18000, 9000};
constexpr double kNormalizePeakDb = -0.1;
