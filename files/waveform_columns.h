// A voice drawn into a number of pixel columns: the lowest and the highest sample that falls in
// each, so that the whole voice fits whatever the width.
#pragma once

#include <cstdint>
#include <vector>

struct ColumnExtent {
  int16_t min;
  int16_t max;
};

// One extent per column; none when there are no samples or no columns. With fewer samples than
// columns, each column takes the sample nearest its place.
std::vector<ColumnExtent> WaveformColumns(const std::vector<int16_t>& samples, int columns);
