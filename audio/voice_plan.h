// What an audio file becomes on the sampler at one of its rates: frames, blocks, time, memory.
#pragma once

#include <cstdint>

struct VoicePlan {
  int32_t rate = 0;
  // False when the file's frame count or rate cannot be a real file's (negative, or longer than
  // any recording): then nothing else is known and every count is 0.
  bool known = false;
  int64_t frames = 0;
  int64_t waveBlocks = 0;   // 512 samples each
  int64_t totalBlocks = 0;  // with the parameter block
  double seconds = 0;
  int64_t memoryBytes = 0;  // 2 bytes a sample
};

// More frames than a file means: a year at 384 kHz is about 2^43.5. A count beyond it comes from
// a damaged header (or libsndfile's "length unknown"), and kept below it every size planned from
// it fits 64 bits with room to spare.
constexpr int64_t kMostFramesAFileMeans = int64_t{1} << 44;

// Whether `frames` at `rate` can be what a file holds.
bool FileCountMeansFrames(int64_t frames, int32_t rate);

// `frames` at `inRate` resampled to `outRate`: round(frames x outRate / inRate).
VoicePlan PlanVoice(int64_t frames, int32_t inRate, int32_t outRate);
