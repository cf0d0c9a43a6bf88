/*
 * Computes the size of a voice from a file's frame count and the two rates, leaving `known` false
 * when the numbers are implausible.
 */
#include "audio/voice_plan.h"

#include <cmath>

namespace {
constexpr double kMostPlannedFrames = static_cast<double>(int64_t{1} << 60);
}  // namespace

bool FileCountMeansFrames(int64_t frames, int32_t rate) {
  return rate > 0 && frames >= 0 && frames <= kMostFramesAFileMeans;
}

VoicePlan PlanVoice(int64_t frames, int32_t inRate, int32_t outRate) {
  VoicePlan plan;
  plan.rate = outRate;
  if (!FileCountMeansFrames(frames, inRate) || outRate <= 0)
    return plan;
  // Kept below 2^60, so that neither the rounding nor the sizes below can wrap.
  const double planned = static_cast<double>(frames) * outRate / inRate;
  // The limit on `frames` alone is not enough: 2^44 frames at 1 Hz in and 2^20 Hz out would give
  // 2^64.
  if (!(planned < kMostPlannedFrames))
    return plan;
  plan.known = true;
  plan.frames = std::llround(planned);
  // Rounded up to whole 1024-byte blocks: 36000 frames are 72000 bytes, so 71 blocks, and 72 in
  // total.
  plan.waveBlocks = (plan.frames * 2 + 1023) / 1024;
  plan.totalBlocks = plan.waveBlocks + 1;
  plan.seconds = static_cast<double>(plan.frames) / outRate;
  plan.memoryBytes = plan.frames * 2;
  return plan;
}
