// How long a dump takes on the MIDI wire: every block is 16 data messages, each answered by an
// acknowledgement, 143 bytes in all at 31250 baud (3125 bytes a second).
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint32_t kWireBytesPerSecond = 3125;
// A data message (136 bytes) and its acknowledgement (7 bytes).
inline constexpr uint32_t kWireBytesPerMessage = 143;
inline constexpr uint32_t kMessagesPerBlock = 16;

struct WireTime {
  uint32_t blocks = 0;
  uint64_t bytes = 0;    // the dump's blocks, 1024 bytes each
  uint64_t seconds = 0;  // rounded up
};

// A Send longer than this is confirmed first in a GUI.
inline constexpr uint64_t kConfirmSendSeconds = 600;

WireTime WireTimeOf(uint32_t totalBlocks);
// "0:00:34", "8:35:10".
std::string ClockText(uint64_t seconds);
// "42189 blocks, 42189 KB, 8:34:50"
std::string WireTimeText(const WireTime& time);
// The line a front end shows before a Send's prompt: "74 blocks, 74 KB, 0:00:55 at the MIDI
// wire's speed".
std::string SendTimeLine(uint32_t totalBlocks);
// The question a GUI asks before a Send of `totalBlocks` that takes longer than
// kConfirmSendSeconds; empty for a shorter one. It says so too when the `waveBlocks` among them
// are more than the sampler can hold.
std::string LongSendQuestion(const std::string& fileName, uint32_t totalBlocks,
                             uint32_t waveBlocks = 0);
