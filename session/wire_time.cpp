/*
 * Works out a dump's time on the wire from its block count and words it for prompts and questions.
 * WireTimeOf does the arithmetic and ClockText the clock format; the other functions build their
 * sentences on these two.
 */
#include "session/wire_time.h"

#include <cstdio>

#include "files/sampler_memory.h"
#include "transfer/dump_header.h"

WireTime WireTimeOf(uint32_t totalBlocks) {
  // Widened before multiplying: at 2288 wire bytes a block, 32 bits would overflow above 1877171
  // blocks.
  const uint64_t wireBytes = uint64_t{totalBlocks} * kMessagesPerBlock * kWireBytesPerMessage;
  // Adding the divisor less one rounds up: 74 blocks are 169312 bytes, 54.2 seconds, given as 55.
  return WireTime{totalBlocks, uint64_t{totalBlocks} * kDumpBlockSize,
                  (wireBytes + kWireBytesPerSecond - 1) / kWireBytesPerSecond};
}

std::string WireTimeText(const WireTime& time) {
  return std::to_string(time.blocks) + (time.blocks == 1 ? " block, " : " blocks, ") +
         std::to_string(time.bytes / 1024) + " KB, " + ClockText(time.seconds);
}

std::string SendTimeLine(uint32_t totalBlocks) {
  return WireTimeText(WireTimeOf(totalBlocks)) + " at the MIDI wire's speed";
}

std::string LongSendQuestion(const std::string& fileName, uint32_t totalBlocks,
                             uint32_t waveBlocks) {
  const WireTime time = WireTimeOf(totalBlocks);
  // The limit itself passes: 819 blocks round up to 600 seconds and are not asked about, 820 come
  // to 601 and are.
  if (time.seconds <= kConfirmSendSeconds)
    return "";
  std::string text = "\"" + fileName + "\" is " + std::to_string(time.blocks) + " blocks, " +
                     std::to_string(time.bytes / 1024) + " KB: " + ClockText(time.seconds) +
                     " at the MIDI wire's speed.";
  if (const std::string excess = MemoryExcessText(waveBlocks); !excess.empty())
    text += " " + excess + ".";
  return text + " Send it?";
}

std::string ClockText(uint64_t seconds) {
  char text[32];
  // Minutes and seconds wrap at 60 but hours do not: 30890 seconds give "8:34:50".
  std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return text;
}
