// The extents a voice is drawn with: every sample falls in exactly one column, whatever the width,
// and each column's stroke spans the rows of its extent.
#include <gtest/gtest.h>

#include "files/waveform_columns.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

TEST(WaveformColumns, EachColumnTakesTheLowestAndHighestOfItsSamples) {
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    int columns;
    std::vector<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      {"two a column", {1, -1, 5, 3, -7, 2}, 3, {{-1, 1}, {3, 5}, {-7, 2}}},
      {"uneven", {0, 10, 20, 30, 40}, 2, {{0, 10}, {20, 40}}},
      {"fewer samples than columns", {4, -4}, 4, {{4, 4}, {4, 4}, {-4, -4}, {-4, -4}}},
      {"the extremes", {-32768, 32767}, 1, {{-32768, 32767}}},
      {"no samples", {}, 4, {}},
      {"no columns", {1, 2}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ColumnExtent> got = WaveformColumns(c.samples, c.columns);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "column " << i);
      EXPECT_EQ(got[i].min, c.expected[i].first);
      EXPECT_EQ(got[i].max, c.expected[i].second);
    }
  }
}

TEST(WaveformStrokes, EachColumnSpansTheRowsOfItsLowestAndHighestSample) {
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    int width, height;
    std::vector<std::pair<int, int>> expected;  // top, bottom
  };
  const Case cases[] = {
      {"the highest at the top, the lowest at the bottom, zero in the middle",
       {32767, -32768, 0},
       3,
       33,
       {{0, 0}, {32, 32}, {16, 16}}},
      {"a column holding both extremes spans the whole height", {32767, -32768}, 1, 33, {{0, 32}}},
      {"one row", {32767, -32768}, 2, 1, {{0, 0}, {0, 0}}},
      {"no rows", {1, 2}, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WaveformStroke> got = WaveformStrokes(c.samples, c.width, c.height);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "column " << i);
      EXPECT_EQ(got[i].top, c.expected[i].first);
      EXPECT_EQ(got[i].bottom, c.expected[i].second);
    }
  }
}

// A voice of pseudo-random samples, the same every run.
std::vector<int16_t> Noise(size_t n) {
  std::vector<int16_t> samples(n);
  uint32_t x = 7;
  for (int16_t& s : samples) {
    x = x * 1664525u + 1013904223u;
    s = static_cast<int16_t>(x >> 16);
  }
  return samples;
}

// Added a piece at a time, in pieces of uneven sizes, as a reader hands them over.
WaveformPeaks InPieces(const std::vector<int16_t>& samples) {
  WaveformPeaks peaks(samples.size());
  for (size_t at = 0, piece = 1; at < samples.size(); at += piece, piece = piece * 3 % 1021 + 1)
    peaks.Add(samples.data() + at, std::min(piece, samples.size() - at));
  return peaks;
}

TEST(WaveformPeaks, AShortVoiceDrawsAsItsSamplesDoAtEveryWidth) {
  const std::vector<int16_t> samples = Noise(4608);  // a voice of 9 wave blocks
  const WaveformPeaks peaks = InPieces(samples);
  EXPECT_EQ(peaks.SampleCount(), samples.size());
  for (const int width : {1, 7, 333, 800, 4608, 5000}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    EXPECT_TRUE(peaks.Columns(width) == WaveformColumns(samples, width));
  }
  EXPECT_TRUE(peaks.Columns(800) == WaveformColumns(samples, 800));  // kept, asked again
}

TEST(WaveformPeaks, ALongVoiceKeepsABoundedNumberOfRunsAndEachColumnCoversItsOwnSamples) {
  constexpr uint64_t kRuns = WaveformPeaks::kRuns;
  struct Case {
    const char* name;
    size_t samples;
    size_t expected;  // what the reader was told to expect
    int width;
    bool exact;  // every column's edges fall between two runs
  };
  const Case cases[] = {
      {"the picture's width, runs of uneven length", 3 * kRuns + 5, 3 * kRuns + 5, 800, true},
      {"a width that divides the runs", 4 * kRuns, 4 * kRuns, 1000, true},
      {"runs across the columns' edges", 3 * kRuns + 5, 3 * kRuns + 5, 777, false},
      {"more columns than runs", 2 * kRuns + 1, 2 * kRuns + 1, 200000, false},
      {"more samples than expected", 3 * kRuns, 2 * kRuns, 640, false},
      {"fewer samples than expected", 2 * kRuns, 3 * kRuns, 640, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> samples = Noise(c.samples);
    WaveformPeaks peaks(c.expected);
    for (size_t at = 0, piece = 1; at < samples.size(); at += piece, piece = piece * 3 % 1021 + 1)
      peaks.Add(samples.data() + at, std::min(piece, samples.size() - at));
    EXPECT_EQ(peaks.SampleCount(), c.samples);
    // kRuns for the expected samples, and runs as long as those for any beyond them.
    EXPECT_LE(peaks.RunCount(), kRuns * std::max(c.samples, c.expected) / c.expected + 1);
    const std::vector<ColumnExtent>& got = peaks.Columns(c.width);
    const std::vector<ColumnExtent> own = WaveformColumns(samples, c.width);
    ASSERT_EQ(got.size(), own.size());
    // Never less than a column's own samples; never more than those of the runs next to it.
    const size_t longestRun = (std::max(c.samples, c.expected) + kRuns - 1) / kRuns + 1;
    int differing = 0;
    for (size_t col = 0; col < got.size(); ++col) {
      SCOPED_TRACE(testing::Message() << "column " << col);
      const uint64_t begin = col * c.samples / got.size();
      const uint64_t end = std::max(begin + 1, (col + 1) * c.samples / got.size());
      const std::vector<int16_t> near(
          samples.begin() +
              static_cast<std::ptrdiff_t>(begin - std::min<uint64_t>(begin, longestRun)),
          samples.begin() +
              static_cast<std::ptrdiff_t>(std::min<uint64_t>(end + longestRun, c.samples)));
      const ColumnExtent wide = WaveformColumns(near, 1)[0];
      ASSERT_LE(got[col].min, own[col].min);
      ASSERT_GE(got[col].max, own[col].max);
      ASSERT_GE(got[col].min, wide.min);
      ASSERT_LE(got[col].max, wide.max);
      differing += !(got[col] == own[col]);
    }
    if (c.exact) {
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
