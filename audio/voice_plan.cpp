#include "audio/voice_plan.h"

#include <cmath>

VoicePlan PlanVoice(int64_t frames, int32_t inRate, int32_t outRate) {
  VoicePlan plan;
  plan.rate = outRate;
  if (inRate > 0)
    plan.frames = std::llround(static_cast<double>(frames) * outRate / inRate);
  plan.waveBlocks = (plan.frames * 2 + 1023) / 1024;
  plan.totalBlocks = plan.waveBlocks + 1;
  plan.seconds = outRate > 0 ? static_cast<double>(plan.frames) / outRate : 0.0;
  plan.memoryBytes = plan.frames * 2;
  return plan;
}
