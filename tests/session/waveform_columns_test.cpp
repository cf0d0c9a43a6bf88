// The extents a voice is drawn with: every sample falls in exactly one column, whatever the width.
#include <gtest/gtest.h>

#include "session/waveform_columns.h"

namespace {

// Feeds short sample lists to WaveformColumns and compares the lowest and highest value of each
// column with a table.
TEST(WaveformColumns, EachColumnTakesTheLowestAndHighestOfItsSamples) {
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    int columns;
    std::vector<std::pair<int, int>> expected;
  };
  // Five samples over two columns split as two and three. With two samples over four columns, each
  // sample fills two neighbouring columns, so none is left blank.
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
    // Has to hold before the loop, which indexes both lists by the same counter.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "column " << i);
      EXPECT_EQ(got[i].min, c.expected[i].first);
      EXPECT_EQ(got[i].max, c.expected[i].second);
    }
  }
}

}  // namespace
