/*
 * Builds the progress line, adding rate and time left once they can be measured.
 */
#include "transfer/progress_text.h"

#include <cstdio>

#include "transfer/progress_figures.h"

std::string ProgressText(int32_t blocksDone, uint16_t totalBlocks, uint64_t elapsedMs) {
  std::string text = "Block " + std::to_string(blocksDone) + " of " + std::to_string(totalBlocks);
  ProgressFigures figures;
  // MeasureProgress still refuses when no time has elapsed, and figures is then left unread.
  if (blocksDone < kBlocksBeforeRate ||
      !MeasureProgress(blocksDone, totalBlocks, elapsedMs, figures))
    return text;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.2f", figures.kbPerSecond);
  return text + " - " + rate + " KB/s - " + DurationText(figures.secondsLeft) + " left";
}
