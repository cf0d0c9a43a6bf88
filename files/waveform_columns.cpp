#include "files/waveform_columns.h"

#include <algorithm>
#include <cstddef>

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

std::vector<WaveformStroke> WaveformStrokes(const std::vector<int16_t>& samples, int width,
                                            int height) {
  std::vector<WaveformStroke> strokes;
  if (height <= 0)
    return strokes;
  for (const ColumnExtent& column : WaveformColumns(samples, width))
    strokes.push_back({WaveformRow(column.max, 0, height), WaveformRow(column.min, 0, height)});
  return strokes;
}
