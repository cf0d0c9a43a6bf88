#include "session/wire_time.h"

#include <cstdio>

#include "transfer/dump_header.h"

WireTime WireTimeOf(uint32_t totalBlocks) {
  const uint64_t wireBytes = uint64_t{totalBlocks} * kMessagesPerBlock * kWireBytesPerMessage;
  return WireTime{totalBlocks, uint64_t{totalBlocks} * kDumpBlockSize,
                  (wireBytes + kWireBytesPerSecond - 1) / kWireBytesPerSecond};
}

std::string ClockText(uint64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return text;
}
