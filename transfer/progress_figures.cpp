/*
 * Estimates rate and time left from the average over all blocks so far, and formats seconds as
 * clock text.
 */
#include "transfer/progress_figures.h"

#include <cstdio>

#include "transfer/dump_header.h"

bool MeasureProgress(int32_t blocksDone, uint16_t totalBlocks, uint64_t elapsedMs,
                     ProgressFigures& figures) {
  if (blocksDone <= 0 || elapsedMs == 0)
    return false;
  const double seconds = static_cast<double>(elapsedMs) / 1000.0;
  figures.kbPerSecond = static_cast<double>(blocksDone) * (kDumpBlockSize / 1024.0) / seconds;
  const uint64_t done = static_cast<uint64_t>(blocksDone);
  // Tested first because the subtraction is unsigned and would wrap if done exceeded the total.
  const uint64_t left = done >= totalBlocks ? 0 : totalBlocks - done;
  // Rounded up, in milliseconds and then in seconds: "0:00 left" only once nothing is left.
  const uint64_t leftMs = (left * elapsedMs + done - 1) / done;
  // With 10 of 74 blocks done in 7000 ms, 64 are left: leftMs is 44800, which rounds up to 45
  // seconds.
  figures.secondsLeft = (leftMs + 999) / 1000;
  return true;
}

std::string DurationText(uint64_t seconds) {
  char text[32];
  // 65532 seconds gives "18:12:12"; below an hour the minutes are not padded.
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  else
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60),
                  static_cast<unsigned>(seconds % 60));
  return text;
}
