#include "audio/voice_preparer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "audio/channel_mix.h"
#include "audio/resampler.h"
#include "audio/tpdf_dither.h"
#include "platform/clock/cancel_request.h"

namespace {

constexpr size_t kFramesPerRead = 4096;

// Closes the file whatever way the reading ends.
class SndFileReader {
 public:
  explicit SndFileReader(const std::string& path) {
    m_file = sf_open(path.c_str(), SFM_READ, &m_info);
  }
  ~SndFileReader() {
    if (m_file)
      sf_close(m_file);
  }
  SndFileReader(const SndFileReader&) = delete;
  SndFileReader& operator=(const SndFileReader&) = delete;

  SNDFILE* File() const { return m_file; }
  const SF_INFO& Info() const { return m_info; }

 private:
  SNDFILE* m_file = nullptr;
  SF_INFO m_info{};
};

// Whether the samples can pass as they are: 8 or 16 bits in, one channel out unmixed, no
// resampling, no scaling. Anything else holds bits a 16-bit sample has no room for.
bool NeedsDither(const AudioInfo& input, const PrepareOptions& options, double gain) {
  const bool fewBits = input.pcmBits == 8 || input.pcmBits == 16;
  return !fewBits || MixAddsBits(input.channels, options.channel) ||
         input.sampleRate != options.targetRate || gain != 1.0;
}

// Reads the file and hands the mono samples at the target rate, as floats, to `output`.
bool RunChain(const std::string& path, const PrepareOptions& options,
              const Resampler::Output& output, AudioInfo& input, std::string& error) {
  if (!ReadAudioInfo(path, input, error))
    return false;
  SndFileReader reader(path);
  if (!reader.File()) {
    error = sf_strerror(nullptr);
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
    if (CancelRequested()) {
      error.clear();
      return false;
    }
    const sf_count_t got = sf_readf_float(reader.File(), frames.data(), kFramesPerRead);
    if (got <= 0)
      break;
    MixToMono(frames.data(), static_cast<size_t>(got), channels, options.channel, mono.data());
    if (!resampler.Process(mono.data(), static_cast<size_t>(got))) {
      error = resampler.Error();
      return false;
    }
  }
  if (sf_error(reader.File()) != SF_ERR_NO_ERROR) {
    error = sf_strerror(reader.File());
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
    if (!RunChain(path, options, measure, report.input, error)) {
      report.cancelled = CancelRequested();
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
  const bool ran = RunChain(path, options, quantize, input, error);
  report.input = input;
  if (quantizer)
    report.clipped = quantizer->Clipped();
  if (!ran) {
    report.cancelled = CancelRequested();
    return false;
  }
  if (stopped) {
    error.clear();
    return false;
  }
  return true;
}
