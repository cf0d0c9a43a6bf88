#include "files/waveform_columns.h"

#include <algorithm>
#include <cstddef>

WaveformPeaks::WaveformPeaks(uint64_t expectedSamples)
    : m_expected(expectedSamples),
      m_planned(std::min(expectedSamples, kRuns)),
      m_beyondRun(std::max<uint64_t>(1, (expectedSamples + kRuns - 1) / kRuns)) {
  m_runs.reserve(static_cast<size_t>(m_planned));
}

WaveformPeaks WaveformPeaks::Of(const std::vector<int16_t>& samples) {
  WaveformPeaks peaks(samples.size());
  peaks.Add(samples.data(), samples.size());
  return peaks;
}

// Run r of the planned ones holds samples [r * n / R, (r + 1) * n / R), as column r of R columns.
uint64_t WaveformPeaks::RunOf(uint64_t sample) const {
  if (sample < m_expected)
    return ((sample + 1) * m_planned - 1) / m_expected;
  return m_planned + (sample - m_expected) / m_beyondRun;
}

uint64_t WaveformPeaks::RunEnd(uint64_t run) const {
  if (run < m_planned)
    return (run + 1) * m_expected / m_planned;
  return m_expected + (run - m_planned + 1) * m_beyondRun;
}

void WaveformPeaks::Add(const int16_t* samples, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint64_t run = RunOf(m_samples);
    if (run == m_runs.size())
      m_runs.push_back({samples[i], samples[i]});
    ColumnExtent& extent = m_runs.back();
    const size_t take = static_cast<size_t>(std::min<uint64_t>(RunEnd(run) - m_samples, n - i));
    for (size_t k = i; k < i + take; ++k) {
      extent.min = std::min(extent.min, samples[k]);
      extent.max = std::max(extent.max, samples[k]);
    }
    i += take;
    m_samples += take;
  }
  m_columnsKept = -1;
}

const std::vector<ColumnExtent>& WaveformPeaks::Columns(int columns) const {
  if (columns == m_columnsKept)
    return m_columns;
  m_columns.clear();
  m_columnsKept = columns;
  if (m_samples == 0 || columns <= 0)
    return m_columns;
  const uint64_t n = m_samples;
  const uint64_t cols = static_cast<uint64_t>(columns);
  m_columns.reserve(static_cast<size_t>(columns));
  for (uint64_t c = 0; c < cols; ++c) {
    const uint64_t begin = c * n / cols;
    const uint64_t end = std::max(begin + 1, (c + 1) * n / cols);
    const auto first = m_runs.begin() + static_cast<std::ptrdiff_t>(RunOf(begin));
    const auto last = m_runs.begin() + static_cast<std::ptrdiff_t>(RunOf(end - 1)) + 1;
    ColumnExtent extent = *first;
    for (auto run = first + 1; run < last; ++run) {
      extent.min = std::min(extent.min, run->min);
      extent.max = std::max(extent.max, run->max);
    }
    m_columns.push_back(extent);
  }
  return m_columns;
}

std::vector<ColumnExtent> WaveformColumns(const std::vector<int16_t>& samples, int columns) {
  std::vector<ColumnExtent> extents;
  if (samples.empty() || columns <= 0)
    return extents;
  const uint64_t n = samples.size();
  const uint64_t cols = static_cast<uint64_t>(columns);
  extents.reserve(static_cast<size_t>(columns));
  for (uint64_t c = 0; c < cols; ++c) {
    const uint64_t begin = c * n / cols;
    const uint64_t end = std::max(begin + 1, (c + 1) * n / cols);
    const auto [lo, hi] = std::minmax_element(samples.begin() + static_cast<std::ptrdiff_t>(begin),
                                              samples.begin() + static_cast<std::ptrdiff_t>(end));
    extents.push_back({*lo, *hi});
  }
  return extents;
}

int WaveformRow(int value, int top, int height) {
  const long long span = height - 1;
  return top + static_cast<int>(((32767LL - value) * span + 32767) / 65535);
}

namespace {
std::vector<WaveformStroke> StrokesOf(const std::vector<ColumnExtent>& columns, int height) {
  std::vector<WaveformStroke> strokes;
  strokes.reserve(columns.size());
  for (const ColumnExtent& column : columns)
    strokes.push_back({WaveformRow(column.max, 0, height), WaveformRow(column.min, 0, height)});
  return strokes;
}
}  // namespace

std::vector<WaveformStroke> WaveformStrokes(const WaveformPeaks& peaks, int width, int height) {
  if (height <= 0)
    return {};
  return StrokesOf(peaks.Columns(width), height);
}

std::vector<WaveformStroke> WaveformStrokes(const std::vector<int16_t>& samples, int width,
                                            int height) {
  if (height <= 0)
    return {};
  return StrokesOf(WaveformColumns(samples, width), height);
}
