// The extents a voice is drawn with: every sample falls in exactly one column, whatever the width,
// and each column's stroke spans the rows of its extent.
#include <gtest/gtest.h>

#include "files/waveform_columns.h"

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

}  // namespace
