// The PNG files of tamblo info --picture: every pixel read back (by libpng's reader) as it was
// drawn, a waveform in a file far smaller than its pixels, and a picture of no pixels refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "files/rgb_image.h"
#include "files/waveform_picture.h"
#include "picture/png_file.h"
#include "tests/support/png_reader.h"

namespace {

std::vector<uint8_t> Pixels(const RgbImage& image) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < image.Height(); ++y)
    pixels.insert(pixels.end(), image.Row(y), image.Row(y) + image.Width() * 3);
  return pixels;
}

// A second of a 440 Hz tone at the sampler's 36000 Hz, with a little noise on it.
std::vector<int16_t> Tone() {
  std::vector<int16_t> samples(36000);
  uint32_t noise = 1;
  for (size_t i = 0; i < samples.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    samples[i] =
        static_cast<int16_t>(20000.0 * std::sin(2 * std::numbers::pi * 440.0 * i / 36000.0) +
                             static_cast<int>(noise >> 24) - 128);
  }
  return samples;
}

RgbImage Speckled(int width, int height) {
  RgbImage image(width, height, Rgb{0x10, 0x20, 0x30});
  uint32_t state = 7;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      if (state >> 30 == 0)
        image.FillRect(x, y, 1, 1,
                       Rgb{static_cast<uint8_t>(state >> 8), static_cast<uint8_t>(state >> 16),
                           static_cast<uint8_t>(state >> 24)});
    }
  }
  image.FillRect(-5, height - 10, 20, 100, Rgb{0xAA, 0xBB, 0xCC});  // clipped left and bottom
  return image;
}

TEST(PngFile, EveryPixelReadsBackAsItWasDrawn) {
  struct Case {
    const char* name;
    RgbImage image;
  };
  const Case cases[] = {
      {"one pixel", RgbImage(1, 1, Rgb{0xFF, 0x00, 0x00})},
      {"speckled, odd sizes", Speckled(101, 301)},
      {"the waveform of a tone", WaveformPicture(Tone(), kPictureWidth, kPictureHeight)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodePng(c.image, png, error)) << error;
    PngPicture picture;
    ASSERT_TRUE(ReadPng(png, picture, error)) << error;
    EXPECT_EQ(picture.width, c.image.Width());
    EXPECT_EQ(picture.height, c.image.Height());
    EXPECT_TRUE(picture.rgb == Pixels(c.image)) << "the pixels differ";
  }
}

TEST(PngFile, AWaveformTakesATenthOfItsPixelsOrLess) {
  // 800 x 200 pixels are 480000 bytes: stored as they are, the file was larger still.
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_TRUE(EncodePng(WaveformPicture(Tone(), kPictureWidth, kPictureHeight), png, error))
      << error;
  EXPECT_LT(png.size(), static_cast<size_t>(kPictureWidth * kPictureHeight * 3 / 10));
}

TEST(PngFile, APictureOfNoPixelsIsRefusedWithItsReason) {
  std::vector<uint8_t> png = {1, 2, 3};
  std::string error;
  EXPECT_FALSE(EncodePng(RgbImage(0, 5, Rgb{0, 0, 0}), png, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(png.empty());
}

}  // namespace
