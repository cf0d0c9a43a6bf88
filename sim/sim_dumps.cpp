// The made-up dumps the simulated sampler holds. Their block layouts (the voice parameter block
// included) are the simulator's own copy on purpose (see simulated_sampler.h).
#include <cmath>
#include <cstring>
#include <numbers>

#include "sim/simulated_sampler.h"
#include "transfer/le_bytes.h"

namespace {

// Offsets of the voice parameter block this simulator fills in; the rest stays 0.
namespace voice_param {
constexpr size_t kFrames = 4;
constexpr size_t kEndAddress = 12;
constexpr size_t kLevel = 16;
constexpr size_t kLoopPoints = 20;  // 16 x 32-bit
constexpr size_t kRateCode = 177;
constexpr size_t kName = 178;  // 12 bytes
constexpr size_t kNameLength = 12;
}  // namespace voice_param

DumpHeader MakeHeader(uint8_t dataType, uint8_t bankCount, uint8_t voiceCount,
                      uint16_t waveBlocks) {
  DumpHeader h;
  h.dataType = dataType;
  h.bankCount = bankCount;
  h.voiceCount = voiceCount;
  h.SetCount(DumpHeaderCount::kWaveBlocks, waveBlocks);
  h.SetCount(DumpHeaderCount::kTotalBlocks,
             dataType == kDataTypeEffect
                 ? 1
                 : static_cast<uint16_t>((voiceCount + 3) / 4 + bankCount + waveBlocks));
  h.nb = 127;
  h.nv = 127;
  return h;
}

// Every byte value turns up, the frame bytes 0xF0 and 0xF7 included, and no two blocks of a
// dump are alike, so a block out of place or a byte lost shows.
SimDump PatternDump(DumpHeader header) {
  SimDump dump{header, std::vector<DumpBlock>(header.totalBlocks)};
  uint32_t state = 0x1234567u + header.dataType;
  for (DumpBlock& block : dump.blocks)
    for (uint8_t& b : block.bytes) {
      state = state * 1103515245u + 12345u;
      b = static_cast<uint8_t>(state >> 16);
    }
  return dump;
}

uint8_t RateCode(uint32_t sampleRate) {
  if (sampleRate < 14000)
    return 2;
  return sampleRate <= 27000 ? 1 : 0;
}

}  // namespace

SimDump MakeVoiceDump(uint16_t waveBlocks, double frequencyHz, uint32_t sampleRate) {
  using namespace voice_param;
  const uint16_t safeWaveBlocks = waveBlocks > 65534 ? 65534 : waveBlocks;
  SimDump dump{MakeHeader(kDataTypeVoice, 0, 1, safeWaveBlocks),
               std::vector<DumpBlock>(1 + safeWaveBlocks)};

  const uint32_t frames = 512u * safeWaveBlocks;
  uint8_t* param = dump.blocks[0].bytes.data();
  StoreU32(param + kFrames, frames);
  StoreU32(param + kEndAddress, frames - 2);
  StoreU16(param + kLevel, 471);
  for (size_t i = 0; i < 16; ++i)
    StoreU32(param + kLoopPoints + 4 * i, frames - 2);
  param[kRateCode] = RateCode(sampleRate);
  std::memcpy(param + kName, "SINE", 4);
  static_assert(kName + kNameLength <= 300);

  const double step = 2.0 * std::numbers::pi * frequencyHz / (sampleRate ? sampleRate : 1);
  for (uint32_t n = 0; n < frames; ++n) {
    const auto sample = static_cast<int16_t>(std::lround(16000.0 * std::sin(step * n)));
    uint8_t* at = dump.blocks[1 + n / 512].bytes.data() + 2 * (n % 512);
    StoreU16(at, static_cast<uint16_t>(sample));
  }
  return dump;
}

SimDump MakeBankDump() {
  return PatternDump(MakeHeader(kDataTypeBank, 1, 2, 4));
}

SimDump MakeFullDump() {
  return PatternDump(MakeHeader(kDataTypeFull, 2, 5, 10));
}

SimDump MakeEffectDump() {
  return PatternDump(MakeHeader(kDataTypeEffect, 0, 0, 0));
}
