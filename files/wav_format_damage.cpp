#include "files/wav_format_damage.h"

namespace {

constexpr const char* kDamaged = ", which no WAV file has: the header is damaged";
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

bool IsPcmOrFloat(uint16_t formatTag) {
  return formatTag == kFormatPcm || formatTag == kFormatFloat;
}

}  // namespace

std::string WavFieldDamage(uint16_t channels, int32_t sampleRate, int16_t bitsPerSample) {
  // Read as the unsigned numbers they are stored as: a "-1" would say nothing to a user.
  const auto bits = static_cast<uint16_t>(bitsPerSample);
  if (channels == 0)
    return std::string("its fmt chunk gives 0 channels") + kDamaged;
  if (sampleRate <= 0)
    return "its fmt chunk gives a sample rate of " +
           std::to_string(static_cast<uint32_t>(sampleRate)) + " Hz" + kDamaged;
  if (bits == 0 || bits > 64)
    return "its fmt chunk gives " + std::to_string(bits) + " bits a sample" + kDamaged;
  return "";
}

std::string WavFormatDamage(const WavFormat& f) {
  if (std::string fields = WavFieldDamage(f.channels, f.sampleRate, f.bitsPerSample);
      !fields.empty())
    return fields;
  const auto bits = static_cast<uint16_t>(f.bitsPerSample);
  const auto align = static_cast<uint16_t>(f.blockAlign);
  // Only PCM and float frames are whole samples side by side; compressed ones are not.
  const unsigned frameBytes = f.channels * ((bits + 7u) / 8u);
  if (align == 0 || (IsPcmOrFloat(f.formatTag) && align != frameBytes))
    return "its fmt chunk says a frame takes " + std::to_string(align) + " bytes, where " +
           std::to_string(f.channels) + (f.channels == 1 ? " channel" : " channels") + " of " +
           std::to_string(bits) + " bits " + (f.channels == 1 ? "takes " : "take ") +
           std::to_string(frameBytes) + ": the header is damaged";
  return "";
}

std::string WavHeaderDamage(const WavParse& parse) {
  switch (parse.problem) {
    case WavProblem::kShortFmt:
      return "its fmt chunk is " + std::to_string(parse.fmtSize) +
             " bytes long, shorter than its 16 bytes of fields";
    case WavProblem::kDataBeforeFmt:
      return "its data chunk comes before its fmt chunk";
    case WavProblem::kNoFmt:
      return "it has no fmt chunk";
    case WavProblem::kNoData:
      return "it has no data chunk";
    default:
      return WavFormatDamage(parse.format);
  }
}
