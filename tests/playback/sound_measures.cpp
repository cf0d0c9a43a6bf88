#include "tests/playback/sound_measures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

bool SoundSpan(const std::vector<float>& samples, float level, size_t& first, size_t& last) {
  first = last = 0;
  bool found = false;
  for (size_t k = 0; k < samples.size(); ++k) {
    if (std::fabs(samples[k]) > level) {
      if (!found)
        first = k;
      last = k;
      found = true;
    }
  }
  return found;
}

double SineFrequency(const std::vector<float>& samples, size_t first, size_t last, double rate) {
  // Between the first and the last upward crossing, with the crossing points interpolated.
  double firstAt = -1, lastAt = -1;
  int crossings = 0;
  for (size_t k = first + 1; k <= last && k < samples.size(); ++k) {
    if (samples[k - 1] < 0 && samples[k] >= 0) {
      const double at = double(k - 1) + samples[k - 1] / (samples[k - 1] - samples[k]);
      if (firstAt < 0)
        firstAt = at;
      lastAt = at;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * rate / (lastAt - firstAt) : 0.0;
}

size_t LongestSilence(const std::vector<float>& samples, size_t first, size_t last) {
  size_t longest = 0, run = 0;
  for (size_t k = first; k <= last && k < samples.size(); ++k) {
    run = samples[k] == 0.0f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

double SnrAgainst(const std::vector<float>& recorded, const std::vector<float>& reference,
                  size_t maxLag) {
  size_t recFirst, recLast, refFirst, refLast;
  if (!SoundSpan(recorded, 1e-3f, recFirst, recLast) ||
      !SoundSpan(reference, 1e-3f, refFirst, refLast))
    return -std::numeric_limits<double>::infinity();
  // The middle of the reference's sound: both ends ring in the filters a little differently.
  const size_t edge = (refLast - refFirst) / 20;
  const size_t from = refFirst + edge, to = refLast - edge;
  double best = -std::numeric_limits<double>::infinity();
  for (long lag = -long(maxLag); lag <= long(maxLag); ++lag) {
    const long shift = long(recFirst) - long(refFirst) + lag;
    double signal = 0, noise = 0;
    for (size_t k = from; k < to; ++k) {
      const long r = long(k) + shift;
      const double got = r >= 0 && size_t(r) < recorded.size() ? recorded[size_t(r)] : 0.0;
      signal += double(reference[k]) * reference[k];
      noise += (got - reference[k]) * (got - reference[k]);
    }
    best = std::max(best, 10.0 * std::log10(signal / std::max(noise, 1e-30)));
  }
  return best;
}

std::vector<std::vector<float>> ReadChannels(const std::string& path, int* rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  std::vector<std::vector<float>> channels;
  if (!file)
    return channels;
  std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
  const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  channels.assign(size_t(info.channels), std::vector<float>(size_t(std::max<sf_count_t>(got, 0))));
  for (sf_count_t f = 0; f < got; ++f)
    for (int c = 0; c < info.channels; ++c)
      channels[size_t(c)][size_t(f)] = frames[size_t(f) * size_t(info.channels) + size_t(c)];
  if (rate)
    *rate = info.samplerate;
  return channels;
}
