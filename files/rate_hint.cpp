#include "files/rate_hint.h"

#include <cmath>
#include <cstdio>

#include "files/channels_text.h"
#include "files/voice_params.h"
#include "files/wav_format_damage.h"

namespace {

constexpr double kCloseEnough = 0.005;
constexpr int32_t kSamplerRates[] = {36000, 18000, 9000};
constexpr uint16_t kFormatFloat = 3;

bool IsSamplerRate(int32_t rate) {
  for (const int32_t samplerRate : kSamplerRates)
    if (std::fabs(static_cast<double>(rate) / samplerRate - 1.0) <= kCloseEnough)
      return true;
  return false;
}

std::string DepthText(const WavFormatFacts& f) {
  std::string text = std::to_string(f.bitsPerSample) + "-bit";
  if (f.formatTag == kFormatFloat)
    text += " float";
  return text;
}

}  // namespace

std::string RateHint(const std::string& path, const WavFormatFacts& f, bool namingResample) {
  const bool accepted = (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.channels == 1;
  char text[512];
  // A header no real file has is not one --resample could do anything with.
  if (const std::string damage = WavFieldDamage(f.channels, f.sampleRate, f.bitsPerSample);
      !damage.empty())
    return path + ": " + damage;
  if (!accepted) {
    std::snprintf(text, sizeof text,
                  "%s: %d Hz, %s, %s is not a WAV file the sampler takes as it is", path.c_str(),
                  static_cast<int>(f.sampleRate), ChannelsText(f.channels).c_str(),
                  DepthText(f).c_str());
    return std::string(text) +
           (namingResample ? "; --resample converts it to a 36000 Hz mono 16-bit voice" : "");
  }
  if (f.sampleRate <= 0 || IsSamplerRate(f.sampleRate))
    return "";
  const int32_t played = SampleRateOfCode(RateCodeOf(f.sampleRate));
  const double semitones = 12.0 * std::log2(static_cast<double>(played) / f.sampleRate);
  std::snprintf(text, sizeof text, "%s: %d Hz plays at %d Hz on the sampler (%.1f semitones %s)",
                path.c_str(), static_cast<int>(f.sampleRate), static_cast<int>(played),
                std::fabs(semitones), semitones < 0 ? "low" : "high");
  return std::string(text) + (namingResample ? "; --resample converts it" : "");
}
