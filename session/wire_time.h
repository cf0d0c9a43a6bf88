// How long a Send takes at the MIDI wire's speed, said before the sampler is asked to take it:
// a long file makes a Send of hours, and the user should know before starting one.
#pragma once

#include <cstdint>
#include <string>

struct WireTimeEstimate {
  uint32_t blocks = 0;
  uint64_t dumpBytes = 0;  // the blocks' own bytes
  uint64_t wireBytes = 0;  // what crosses the cable, both ways
  uint64_t seconds = 0;    // rounded up
};

// The wire carries 3125 bytes a second (31250 baud, 10 bits a byte). Counted: the announcement
// and its acknowledgement (18 bytes), the header and its acknowledgement (23), for each block 16
// data messages of 136 bytes each with its 7-byte acknowledgement (143), and the end message (7).
// Not counted: the pause before the header and the time either side takes to answer, which a
// paced cable shows to be small beside the bytes.
WireTimeEstimate EstimateSendWireTime(uint32_t blocks);

// "74 blocks (74.0 KiB) take about 0:00:55 to send at the MIDI wire's speed"; "1 block ... takes"
std::string WireTimeText(const WireTimeEstimate& estimate);

// A Send longer than this is confirmed first in the GUI.
inline constexpr uint64_t kLongSendSeconds = 10 * 60;
// The question that confirms it.
std::string LongSendQuestion(const WireTimeEstimate& estimate);
