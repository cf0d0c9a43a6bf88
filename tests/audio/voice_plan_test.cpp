// What a frame count becomes at the sampler's rates, for counts a damaged header gives as well
// as real ones: nothing wraps, and a count no file means is told apart.
#include "audio/voice_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(VoicePlan, CountsThatNoFileMeansAreUnknownAndNothingWraps) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const struct {
    int64_t frames;
    int32_t inRate;
    int32_t outRate;
    bool known;
    int64_t frames36k;
    int64_t waveBlocks;
  } cases[] = {
      {44100, 44100, 36000, true, 36000, 71},
      {0, 44100, 36000, true, 0, 0},
      {1, 1, 36000, true, 36000, 71},
      {kMostFramesAFileMeans, 1, 36000, true, kMostFramesAFileMeans * 36000,
       kMostFramesAFileMeans * 36000 / 512},
      {kMostFramesAFileMeans + 1, 48000, 36000, false, 0, 0},
      {kMax, 48000, 36000, false, 0, 0},  // libsndfile's "length unknown"
      {-1, 44100, 36000, false, 0, 0},
      {std::numeric_limits<int64_t>::min(), 44100, 36000, false, 0, 0},
      {44100, 0, 36000, false, 0, 0},
      {44100, -44100, 36000, false, 0, 0},
      {kMostFramesAFileMeans, 1, std::numeric_limits<int32_t>::max(), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.inRate << " Hz");
    const VoicePlan plan = PlanVoice(c.frames, c.inRate, c.outRate);
    EXPECT_EQ(plan.known, c.known);
    EXPECT_EQ(plan.frames, c.frames36k);
    EXPECT_EQ(plan.waveBlocks, c.waveBlocks);
    EXPECT_GE(plan.totalBlocks, 0);
    EXPECT_GE(plan.memoryBytes, 0);
    EXPECT_EQ(plan.memoryBytes, 2 * plan.frames);
  }
}

}  // namespace
