#include "session/wire_time.h"

#include <cstdio>

namespace {

constexpr uint64_t kWireBytesPerSecond = 3125;
constexpr uint64_t kBlockBytes = 1024;
constexpr uint64_t kDataMessagesPerBlock = 16;
constexpr uint64_t kDataMessageAndAck = 136 + 7;
constexpr uint64_t kAnnouncementAndAck = 11 + 7;
constexpr uint64_t kHeaderAndAck = 16 + 7;
constexpr uint64_t kEndMessage = 7;

// "0:00:55", "8:40:12"
std::string HoursMinutesSeconds(uint64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned long long>(seconds / 60 % 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

std::string SizeText(uint64_t bytes) {
  char text[32];
  if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

WireTimeEstimate EstimateSendWireTime(uint32_t blocks) {
  WireTimeEstimate estimate;
  estimate.blocks = blocks;
  estimate.dumpBytes = blocks * kBlockBytes;
  estimate.wireBytes = blocks * kDataMessagesPerBlock * kDataMessageAndAck + kAnnouncementAndAck +
                       kHeaderAndAck + kEndMessage;
  estimate.seconds = (estimate.wireBytes + kWireBytesPerSecond - 1) / kWireBytesPerSecond;
  return estimate;
}

std::string WireTimeText(const WireTimeEstimate& estimate) {
  const bool one = estimate.blocks == 1;
  return std::to_string(estimate.blocks) + (one ? " block (" : " blocks (") +
         SizeText(estimate.dumpBytes) + (one ? ") takes about " : ") take about ") +
         HoursMinutesSeconds(estimate.seconds) + " to send at the MIDI wire's speed";
}

std::string LongSendQuestion(const WireTimeEstimate& estimate) {
  return "This Send takes about " + HoursMinutesSeconds(estimate.seconds) + " (" +
         std::to_string(estimate.blocks) + " blocks at the MIDI wire's speed). Send it?";
}
