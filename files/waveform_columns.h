// A voice drawn into a number of pixel columns: the lowest and the highest sample that falls in
// each, so that the whole voice fits whatever the width, and the rows each column's stroke spans.
// Every GUI's view draws the waveform from these, and so does tamblo info --picture.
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

// The row of a sample value in an area `height` rows high from `top`: 32767 on the top row,
// -32768 on the bottom one.
int WaveformRow(int value, int top, int height);

// The rows of one column's stroke, top and bottom included.
struct WaveformStroke {
  int top;
  int bottom;
};

// One stroke per column of an area `width` × `height`, rows counted from 0 at its top; none
// when there is nothing to draw.
std::vector<WaveformStroke> WaveformStrokes(const std::vector<int16_t>& samples, int width,
                                            int height);
