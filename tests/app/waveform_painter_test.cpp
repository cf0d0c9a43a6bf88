// The waveform drawn into a small image from known signals, checked by the rows each pixel
// column covers: a sine, a square and silence.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "app/waveform_painter.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 33;  // row 16 is the middle: 0 falls there
constexpr double kPi = 3.14159265358979323846;

struct Extent {
  int top = -1, bottom = -1;
  bool contiguous = true;
};

// The rows of each column painted in the waveform's colour.
std::vector<Extent> ColumnExtents(const std::vector<int16_t>& samples) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintWaveform(painter, image.rect(), WaveformPeaks::Of(samples), kWaveformColor);
  }
  std::vector<Extent> columns(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    Extent& e = columns[x];
    for (int y = 0; y < kHeight; ++y) {
      if (image.pixelColor(x, y) != kWaveformColor)
        continue;
      if (e.top < 0)
        e.top = y;
      else if (e.bottom != y - 1)
        e.contiguous = false;
      e.bottom = y;
    }
  }
  return columns;
}

std::string Describe(const std::vector<Extent>& columns) {
  std::string text;
  for (size_t x = 0; x < columns.size(); ++x)
    text += std::to_string(x) + ":" + std::to_string(columns[x].top) + "-" +
            std::to_string(columns[x].bottom) + " ";
  return text;
}

TEST(Waveform, SilenceIsOneRowAcrossTheMiddle) {
  const std::vector<Extent> columns = ColumnExtents(std::vector<int16_t>(1000, 0));
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(columns[x].top, 16) << "column " << x << ": " << Describe(columns);
    EXPECT_EQ(columns[x].bottom, 16) << "column " << x;
  }
}

TEST(Waveform, ASquareStandsAtItsTwoLevelsAndSpansThemWhereItTurns) {
  // Full scale: high for the first half of the samples, low for the second.
  std::vector<int16_t> samples(640, 32767);
  std::fill(samples.begin() + 320, samples.end(), -32768);
  const std::vector<Extent> columns = ColumnExtents(samples);
  for (int x = 0; x < kWidth; ++x) {
    SCOPED_TRACE(testing::Message() << "column " << x << ": " << Describe(columns));
    const bool high = x < kWidth / 2;
    EXPECT_EQ(columns[x].top, high ? 0 : kHeight - 1);
    EXPECT_EQ(columns[x].bottom, high ? 0 : kHeight - 1);
  }
  // 10 samples a column, the edge between two: a column holding both covers every row.
  samples[325] = 32767;
  const std::vector<Extent> turned = ColumnExtents(samples);
  EXPECT_EQ(turned[32].top, 0) << Describe(turned);
  EXPECT_EQ(turned[32].bottom, kHeight - 1);
}

TEST(Waveform, ASineFillsItsAmplitudeAndEachColumnIsOneStroke) {
  // Two periods at half scale, many samples a column.
  std::vector<int16_t> samples(6400);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(16384 * std::sin(2 * kPi * 2 * i / samples.size()));
  const std::vector<Extent> columns = ColumnExtents(samples);
  int top = kHeight, bottom = -1;
  for (int x = 0; x < kWidth; ++x) {
    SCOPED_TRACE(testing::Message() << "column " << x << ": " << Describe(columns));
    ASSERT_GE(columns[x].top, 0);
    EXPECT_TRUE(columns[x].contiguous);
    top = std::min(top, columns[x].top);
    bottom = std::max(bottom, columns[x].bottom);
  }
  // Half scale reaches a quarter of the way from the middle to either edge... and no further.
  EXPECT_EQ(top, 8) << Describe(columns);
  EXPECT_EQ(bottom, 24) << Describe(columns);
  // Zero crossings (columns 0, 16, 32, 48) pass the middle row; the peaks (8, 40) stay above it,
  // the troughs (24, 56) below.
  for (int x : {0, 16, 32, 48})
    EXPECT_TRUE(columns[x].top <= 16 && columns[x].bottom >= 16) << "column " << x;
  for (int x : {8, 40})
    EXPECT_LT(columns[x].bottom, 16) << "column " << x;
  for (int x : {24, 56})
    EXPECT_GT(columns[x].top, 16) << "column " << x;
}

}  // namespace
