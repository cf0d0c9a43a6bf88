/*
 * Makes input audio by running sox or by writing computed samples through libsndfile, then reads
 * prepared WAV data back and measures it. PrepareWavImage runs the preparer and copies its stream
 * with BytesOf; Wav16Rate and Wav16Samples decode that image, and the samples go on to PeakOf and
 * MeasuredFrequency. The decoders use fixed offsets, so they need the plain 44-byte header.
 */
#include "tests/audio/audio_fixtures.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

bool RunSox(const std::string& args, std::string& error) {
  // popen captures only standard output here, so standard error has to be merged in for sox's
  // complaints to reach `error`.
  const std::string command = "sox " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    error = "could not start sox";
    return false;
  }
  char buffer[256];
  error.clear();
  while (std::fgets(buffer, sizeof buffer, pipe))
    error += buffer;
  const int status = pclose(pipe);
  error = command + "\n" + error;
  return status == 0;
}

bool WriteAudio(const std::string& path, int format, int rate, int channels, int64_t frames,
                const std::function<double(int64_t, int)>& sample) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
    return false;
  // Float files keep values beyond full scale only with clipping off (the default).
  std::vector<double> frame(static_cast<size_t>(channels));
  bool ok = true;
  for (int64_t i = 0; i < frames && ok; ++i) {
    for (int c = 0; c < channels; ++c)
      frame[static_cast<size_t>(c)] = sample(i, c);
    ok = sf_writef_double(file, frame.data(), 1) == 1;
  }
  // sf_close stands first in the expression so that the file is closed even after a failed write.
  return sf_close(file) == 0 && ok;
}

std::vector<int16_t> Wav16Samples(const std::vector<uint8_t>& wav) {
  std::vector<int16_t> samples;
  // An odd last byte is dropped, and an image of 44 bytes or fewer gives no samples.
  for (size_t at = 44; at + 1 < wav.size(); at += 2)
    samples.push_back(static_cast<int16_t>(wav[at] | (wav[at + 1] << 8)));
  return samples;
}

uint32_t Wav16Rate(const std::vector<uint8_t>& wav) {
  if (wav.size() < 28)
    return 0;
  return wav[24] | (wav[25] << 8) | (wav[26] << 16) | (static_cast<uint32_t>(wav[27]) << 24);
}

double MeasuredFrequency(const std::vector<int16_t>& s, double rate) {
  const size_t from = s.size() / 4;
  const size_t to = s.size() * 3 / 4;
  double first = -1;
  double last = -1;
  int crossings = 0;
  for (size_t i = from; i + 1 < to; ++i) {
    if (s[i] < 0 && s[i + 1] >= 0) {
      // Places the crossing between the two samples by linear interpolation: from -100 up to 300
      // it lies at i + 0.25.
      const double at = i + static_cast<double>(-s[i]) / (s[i + 1] - s[i]);
      if (first < 0)
        first = at;
      else
        ++crossings;
      last = at;
    }
  }
  if (crossings == 0)
    return 0;
  // The first crossing only opens the span, so `crossings` is the number of whole periods between
  // `first` and `last`.
  return crossings * rate / (last - first);
}

int PeakOf(const std::vector<int16_t>& samples, size_t from) {
  int peak = 0;
  // Widening to int before abs lets -32768 count as 32768; a `from` past the end gives 0.
  for (size_t i = from; i < samples.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

std::vector<uint8_t> BytesOf(const PreparedWav& wav) {
  std::vector<uint8_t> bytes;
  std::FILE* stream = wav.Stream();
  if (!stream || std::fseek(stream, 0, SEEK_SET) != 0)
    return bytes;
  uint8_t piece[4096];
  for (size_t n; (n = std::fread(piece, 1, sizeof piece, stream)) > 0;)
    bytes.insert(bytes.end(), piece, piece + n);
  return bytes;
}

bool PrepareWavImage(const std::string& path, const PrepareOptions& options,
                     std::vector<uint8_t>& image, PrepareReport& report, std::string& error) {
  std::shared_ptr<PreparedWav> wav;
  image.clear();
  if (!PrepareTemporaryWav(path, options, wav, report, error))
    return false;
  image = BytesOf(*wav);
  return true;
}
