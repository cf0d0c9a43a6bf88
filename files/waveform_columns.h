// A voice drawn into a number of pixel columns: the lowest and the highest sample that falls in
// each, so that the whole voice fits whatever the width, and the rows each column's stroke spans.
// Every GUI's view draws the waveform from these, and so does tamblo info --picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ColumnExtent {
  int16_t min;
  int16_t max;
  bool operator==(const ColumnExtent&) const = default;
};

// A voice's waveform as the views keep it, worked out while the voice is read: the lowest and the
// highest sample of each run of samples side by side, at most kRuns runs whatever the voice's
// length. A voice of up to kRuns samples keeps each sample as a run of its own; a longer one is
// cut into kRuns runs as a width of kRuns columns would cut it, so that a width that divides
// kRuns (the picture's 800 columns among them) gets each column's own extent, and any other width
// each column's extent widened by at most one run at either edge.
class WaveformPeaks {
 public:
  static constexpr uint64_t kRuns = 64000;

  WaveformPeaks() = default;
  // `expectedSamples` sets where the runs are cut. Samples beyond it go into runs as long as the
  // others; fewer leave the last runs out.
  explicit WaveformPeaks(uint64_t expectedSamples);
  static WaveformPeaks Of(const std::vector<int16_t>& samples);

  void Add(const int16_t* samples, size_t n);
  bool Empty() const { return m_samples == 0; }
  uint64_t SampleCount() const { return m_samples; }
  size_t RunCount() const { return m_runs.size(); }

  // One extent per column; none when there are no samples or no columns. With fewer samples
  // than columns, each column takes the sample nearest its place. The last width asked for is
  // kept, so that repainting at one size does not go over the runs again.
  const std::vector<ColumnExtent>& Columns(int columns) const;

  bool operator==(const WaveformPeaks& other) const {
    return m_samples == other.m_samples && m_expected == other.m_expected && m_runs == other.m_runs;
  }

 private:
  uint64_t RunOf(uint64_t sample) const;
  uint64_t RunEnd(uint64_t run) const;  // the first sample after the run

  uint64_t m_expected = 0;
  uint64_t m_planned = 0;    // runs cut as columns: min(expected, kRuns)
  uint64_t m_beyondRun = 1;  // the length of each run past the expected samples
  uint64_t m_samples = 0;
  std::vector<ColumnExtent> m_runs;
  mutable int m_columnsKept = -1;
  mutable std::vector<ColumnExtent> m_columns;
};

// The same from every sample of a voice held whole.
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
std::vector<WaveformStroke> WaveformStrokes(const WaveformPeaks& peaks, int width, int height);
std::vector<WaveformStroke> WaveformStrokes(const std::vector<int16_t>& samples, int width,
                                            int height);
