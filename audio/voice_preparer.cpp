#include "audio/voice_preparer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "audio/channel_mix.h"
#include "audio/resampler.h"
#include "audio/sound_file.h"
#include "audio/tpdf_dither.h"
#include "platform/clock/cancel_request.h"

namespace {

constexpr size_t kFramesPerRead = 4096;

// Whether the samples can pass as they are: 8 or 16 bits in, one channel out unmixed, no
// resampling, no scaling. Anything else holds bits a 16-bit sample has no room for.
bool NeedsDither(const AudioInfo& input, const PrepareOptions& options, double gain) {
  const bool fewBits = input.pcmBits == 8 || input.pcmBits == 16;
  return !fewBits || MixAddsBits(input.channels, options.channel) ||
         input.sampleRate != options.targetRate || gain != 1.0;
}

// What a pass over the file read: the samples of the channels that make the voice, and how
// many of them were no number (NaN) or infinite.
struct ChainCounts {
  int64_t samples = 0;
  int64_t nonFinite = 0;
};

// Takes every NaN and infinity as 0, so that one of them does not spread through the resampler's
// filter to the samples around it. Counts those of the channels that make the mono signal.
void ZeroNonFinite(float* frames, size_t count, int32_t channels, ChannelChoice choice,
                   ChainCounts& counts) {
  const bool mixed = MixAddsBits(channels, choice);
  const int32_t used = choice == ChannelChoice::kRight && channels > 1 ? 1 : 0;
  for (size_t i = 0; i < count; ++i) {
    for (int32_t c = 0; c < channels; ++c) {
      float& sample = frames[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      const bool counted = mixed || c == used;
      if (counted)
        ++counts.samples;
      if (!std::isfinite(sample)) {
        sample = 0.0f;
        if (counted)
          ++counts.nonFinite;
      }
    }
  }
}

// Reads the file and hands the mono samples at the target rate, as floats, to `output`.
bool RunChain(const std::string& path, const PrepareOptions& options,
              const Resampler::Output& output, AudioInfo& input, ChainCounts& counts,
              std::string& error) {
  counts = ChainCounts{};
  if (!ReadAudioInfo(path, input, error))
    return false;
  const SoundFile reader(path);
  if (!reader.File()) {
    error = reader.Problem();
    return false;
  }
  const int32_t channels = reader.Info().channels;
  if (channels < 1 || reader.Info().samplerate < 1) {
    error = "it declares no channels or no sample rate";
    return false;
  }
  Resampler resampler(reader.Info().samplerate, options.targetRate, output);
  if (!resampler.Error().empty()) {
    error = resampler.Error();
    return false;
  }
  std::vector<float> frames(kFramesPerRead * static_cast<size_t>(channels));
  std::vector<float> mono(kFramesPerRead);
  for (;;) {
    // A long file takes seconds: a cancel (Ctrl+C on the command line) is looked at between reads.
    if (options.cancel && options.cancel->Requested()) {
      error.clear();
      return false;
    }
    const sf_count_t got = sf_readf_float(reader.File(), frames.data(), kFramesPerRead);
    if (got <= 0)
      break;
    ZeroNonFinite(frames.data(), static_cast<size_t>(got), channels, options.channel, counts);
    MixToMono(frames.data(), static_cast<size_t>(got), channels, options.channel, mono.data());
    if (!resampler.Process(mono.data(), static_cast<size_t>(got))) {
      error = resampler.Error();
      return false;
    }
  }
  if (sf_error(reader.File()) != SF_ERR_NO_ERROR) {
    error = reader.ReadProblem();
    return false;
  }
  // All silence made up by us is no voice of the file's.
  if (counts.samples > 0 && counts.nonFinite == counts.samples) {
    error = "none of its " + std::to_string(counts.samples) +
            " samples is a number (each is NaN or infinite), so there is no sound to make a "
            "voice of";
    return false;
  }
  if (!resampler.Flush()) {
    error = resampler.Error();
    return false;
  }
  return true;
}

}  // namespace

bool PrepareVoice(const std::string& path, const PrepareOptions& options, VoiceSink& sink,
                  PrepareReport& report, std::string& error) {
  report = PrepareReport{};
  error.clear();
  // Normalising needs the peak of what comes out of the resampler: a first pass finds it.
  if (options.normalize) {
    float peak = 0.0f;
    const auto measure = [&peak](const float* samples, size_t n) {
      for (size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    };
    ChainCounts counts;
    if (!RunChain(path, options, measure, report.input, counts, error)) {
      report.cancelled = options.cancel && options.cancel->Requested();
      return false;
    }
    if (peak > 0.0f)
      report.gain = std::pow(10.0, kNormalizePeakDb / 20.0) * 32767.0 / 32768.0 / peak;
  }

  const float gain = static_cast<float>(report.gain);
  bool stopped = false;
  AudioInfo input;
  // The dither choice needs the input's format, known once the file is open.
  std::optional<Quantizer16> quantizer;
  std::vector<int16_t> out;
  const auto quantize = [&](const float* samples, size_t n) {
    if (stopped)
      return;
    if (!quantizer) {
      report.dithered = NeedsDither(input, options, report.gain);
      quantizer.emplace(report.dithered);
    }
    out.resize(std::max(out.size(), n));
    quantizer->Quantize(samples, n, gain, out.data());
    report.frames += static_cast<int64_t>(n);
    if (!sink.Write(out.data(), n))
      stopped = true;
  };
  // ReadAudioInfo inside RunChain fills `input` before the first sample comes out.
  ChainCounts counts;
  const bool ran = RunChain(path, options, quantize, input, counts, error);
  report.input = input;
  report.nonFinite = counts.nonFinite;
  if (quantizer)
    report.clipped = quantizer->Clipped();
  if (!ran) {
    report.cancelled = options.cancel && options.cancel->Requested();
    return false;
  }
  if (stopped) {
    error.clear();
    return false;
  }
  return true;
}
