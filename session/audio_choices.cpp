/*
 * Works out what an audio file comes to on the sampler, converted to a given rate or sent
 * unconverted. The calculations and the wording are separate functions, so a front end can use the
 * numbers without the text.
 */
#include "session/audio_choices.h"

#include <charconv>
#include <cmath>

#include "files/voice_params.h"
#include "session/wire_time.h"

namespace {

constexpr uint32_t kFramesPerBlock = 512;
constexpr double kLeastSemitones = 0.05;  // shown as 0.0 with one decimal

// to_chars writes a point whatever the locale, and no final zero, so the string ends at
// result.ptr.
std::string Decimals(double value, int decimals) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

}  // namespace

RateChoice RateChoiceFor(int32_t rate, int32_t fileRate, int64_t fileFrames) {
  RateChoice choice;
  choice.rate = rate;
  // Only `rate` is filled in for values that are not positive; the rest stays 0 and nothing is
  // divided by zero.
  if (rate <= 0 || fileRate <= 0 || fileFrames <= 0)
    return choice;
  choice.frames = static_cast<uint32_t>(
      std::llround(static_cast<double>(fileFrames) * rate / static_cast<double>(fileRate)));
  choice.seconds = static_cast<double>(choice.frames) / rate;
  // Rounded up: 36000 frames take 71 blocks, 72 with the parameter block.
  choice.waveBlocks = (choice.frames + kFramesPerBlock - 1) / kFramesPerBlock;
  choice.totalBlocks = choice.waveBlocks + 1;
  choice.memoryPercent = 100.0 * choice.waveBlocks / kSamplerMemoryBlocks;
  choice.sendSeconds = WireTimeOf(choice.totalBlocks).seconds;
  return choice;
}

std::string RateChoiceText(const RateChoice& c) {
  return std::to_string(c.rate) + " Hz: " + Decimals(c.seconds, 2) + " s, " +
         std::to_string(c.waveBlocks) + " KB (" + Decimals(c.memoryPercent, 1) +
         "% of the memory), sent in " + ClockText(c.sendSeconds);
}

double SemitonesLowAsItIs(int32_t fileRate) {
  if (fileRate <= 0)
    return 0;
  const int32_t played = SampleRateOfCode(RateCodeOf(fileRate));
  // Twelve semitones make a doubling: 44100 Hz played at 36000 gives about +3.5, which is low.
  return 12.0 * std::log2(static_cast<double>(fileRate) / played);
}

std::string OffPitchText(double semitonesLow) {
  if (std::fabs(semitonesLow) < kLeastSemitones)
    return "";
  return "plays " + Decimals(std::fabs(semitonesLow), 1) + " semitones " +
         (semitonesLow > 0 ? "low" : "high");
}
