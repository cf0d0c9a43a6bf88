#include "transfer/progress_text.h"

#include <cstdio>

#include "transfer/dump_header.h"

namespace {

std::string Duration(uint64_t seconds) {
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  else
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60),
                  static_cast<unsigned>(seconds % 60));
  return text;
}

}  // namespace

std::string ProgressText(int32_t blocksDone, uint16_t totalBlocks, uint64_t elapsedMs) {
  std::string text = "Block " + std::to_string(blocksDone) + " of " + std::to_string(totalBlocks);
  if (blocksDone < kBlocksBeforeRate || elapsedMs == 0)
    return text;
  const double seconds = static_cast<double>(elapsedMs) / 1000.0;
  const double kbPerSecond = static_cast<double>(blocksDone) * (kDumpBlockSize / 1024.0) / seconds;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.2f", kbPerSecond);
  const uint64_t left = blocksDone >= totalBlocks ? 0 : totalBlocks - blocksDone;
  // Rounded up: "0:00 left" only once nothing is left.
  const uint64_t leftMs = (left * elapsedMs + static_cast<uint64_t>(blocksDone) - 1) /
                          static_cast<uint64_t>(blocksDone);
  const uint64_t leftSeconds = (leftMs + 999) / 1000;
  return text + " - " + rate + " KB/s - " + Duration(leftSeconds) + " left";
}
