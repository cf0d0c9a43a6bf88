// The line of text under the progress bar: "Block 12 of 74 - 1.38 KB/s - 0:45 left". The rate and
// the time left come once a few blocks have gone, so that the first slow block (the sampler
// getting ready) does not make a wild guess.
#pragma once

#include <cstdint>
#include <string>

// Blocks that must have gone before the rate and the time left are shown.
constexpr int32_t kBlocksBeforeRate = 3;

// `blocksDone` of `totalBlocks` have gone in `elapsedMs` since the first block was asked for; the
// rate and the time left are MeasureProgress's.
std::string ProgressText(int32_t blocksDone, uint16_t totalBlocks, uint64_t elapsedMs);
