// What each way of sending an audio file to the sampler comes to, for the question a GUI asks
// before a Send: made into a voice at each of the sampler's rates (how long it lasts, what it
// takes of the sampler's memory, how long it takes to send), or sent as it is (how far off pitch
// it then plays).
#pragma once

#include <cstdint>
#include <string>

#include "files/sampler_memory.h"

struct RateChoice {
  int32_t rate = 0;
  uint32_t frames = 0;
  double seconds = 0;
  uint32_t waveBlocks = 0;   // 512 frames each
  uint32_t totalBlocks = 0;  // with the voice's parameter block
  double memoryPercent = 0;  // of kSamplerMemoryBlocks
  uint64_t sendSeconds = 0;  // at the wire's speed
};

// The voice made of `fileFrames` frames at `fileRate` Hz, resampled to `rate`.
RateChoice RateChoiceFor(int32_t rate, int32_t fileRate, int64_t fileFrames);
// "36000 Hz: 1.25 s, 88 KB (8.6% of the memory), sent in 0:01:05"
std::string RateChoiceText(const RateChoice& choice);

// How many semitones a mono WAV file at `fileRate` plays off pitch when it is sent as it is: the
// sampler plays it at the nearest rate of its own. Positive: low; 0 at a rate the sampler plays.
double SemitonesLowAsItIs(int32_t fileRate);
// "plays 3.5 semitones low"; "plays 1.8 semitones high"; empty within a tenth of a semitone.
std::string OffPitchText(double semitonesLow);
