// The picture of tamblo info --picture: the waveform drawn into it.
#include <gtest/gtest.h>

#include <vector>

#include "files/waveform_picture.h"

namespace {

TEST(Waveform, APictureForTheCommandLineHasTheAskedSizeAndTheWaveInIt) {
  std::vector<int16_t> samples(2000, 32767);
  const RgbImage picture = WaveformPicture(samples, 200, 50);
  EXPECT_EQ(picture.Width(), 200);
  EXPECT_EQ(picture.Height(), 50);
  EXPECT_EQ(picture.PixelAt(100, 0), kWaveformRgb);
  EXPECT_EQ(picture.PixelAt(100, 40), kWaveformBackgroundRgb);
  // Silence is one stroke on the faint line at zero.
  const RgbImage silence = WaveformPicture(std::vector<int16_t>(50, 0), 200, 50);
  EXPECT_EQ(WaveformRow(0, 0, 50), 24);
  EXPECT_EQ(silence.PixelAt(10, 24), kWaveformRgb);
  EXPECT_EQ(silence.PixelAt(10, 23), kWaveformBackgroundRgb);
  EXPECT_EQ(silence.PixelAt(10, 25), kWaveformBackgroundRgb);
}

}  // namespace
