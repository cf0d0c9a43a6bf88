// How fast a transfer goes and how long it has left, worked out once for every front end's
// progress display (the GUI's line under the bar, the command line's bar).
#pragma once

#include <cstdint>
#include <string>

struct ProgressFigures {
  double kbPerSecond = 0;    // a KB is a block's 1024 bytes
  uint64_t secondsLeft = 0;  // rounded up: 0 only once nothing is left
};

// `blocksDone` of `totalBlocks` have gone in `elapsedMs` since the first block was asked for.
// False, with nothing worked out, while there is nothing to measure (no block, or no time).
bool MeasureProgress(int32_t blocksDone, uint16_t totalBlocks, uint64_t elapsedMs,
                     ProgressFigures& figures);

// "0:45", "12:03", "18:12:12".
std::string DurationText(uint64_t seconds);
