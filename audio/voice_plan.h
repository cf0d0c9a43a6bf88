// What an audio file becomes on the sampler at one of its rates: frames, blocks, time, memory.
#pragma once

#include <cstdint>

struct VoicePlan {
  int32_t rate = 0;
  int64_t frames = 0;
  int64_t waveBlocks = 0;   // 512 samples each
  int64_t totalBlocks = 0;  // with the parameter block
  double seconds = 0;
  int64_t memoryBytes = 0;  // 2 bytes a sample
};

// `frames` at `inRate` resampled to `outRate`: round(frames x outRate / inRate).
VoicePlan PlanVoice(int64_t frames, int32_t inRate, int32_t outRate);
