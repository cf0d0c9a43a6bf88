// The PNG files of tamblo info --picture: the checksums against their published check values, a
// whole small file against one made by zlib, a picture larger than one stored block read back,
// and the waveform drawn into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/png_encoder.h"
#include "files/waveform_picture.h"
#include "tests/support/hex_dump.h"
#include "tests/support/png_reader.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(Png, ChecksumsGiveTheirCheckValuesAndCarryOnAcrossPieces) {
  struct Case {
    const char* text;
    uint32_t crc;
    uint32_t adler;
  };
  for (const Case& c : {Case{"", 0, 1}, Case{"123456789", 0xCBF43926, 0x091E01DE},
                        Case{"Wikipedia", 0xADAAC02E, 0x11E60398}}) {
    SCOPED_TRACE(c.text);
    const std::vector<uint8_t> bytes = Bytes(c.text);
    EXPECT_EQ(Crc32(bytes.data(), bytes.size()), c.crc);
    EXPECT_EQ(Adler32(bytes.data(), bytes.size()), c.adler);
    const size_t half = bytes.size() / 2;
    EXPECT_EQ(Crc32(bytes.data() + half, bytes.size() - half, Crc32(bytes.data(), half)), c.crc);
    EXPECT_EQ(Adler32(bytes.data() + half, bytes.size() - half, Adler32(bytes.data(), half)),
              c.adler);
  }
}

TEST(Png, OneRedPixelIsTheFileZlibMakesOfIt) {
  // Made with Python's zlib.compress(level=0) and zlib.crc32, chunk by chunk.
  const std::vector<uint8_t> expected = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
      0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x04,
      0x00, 0xFB, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x8D, 0x1D, 0xE5, 0x82,
      0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  const RgbImage red(1, 1, Rgb{0xFF, 0x00, 0x00});
  EXPECT_EQ(HexDump(EncodePng(red)), HexDump(expected));
}

TEST(Png, APictureOfManyStoredBlocksReadsBackPixelForPixel) {
  // 301 bytes a row, 300 rows: 90300 bytes, two stored blocks, the second one short.
  RgbImage image(100, 300, Rgb{0x10, 0x20, 0x30});
  image.FillRect(-5, 250, 20, 100, Rgb{0xAA, 0xBB, 0xCC});  // clipped at the left and the bottom
  image.FillRect(99, 0, 1, 1, Rgb{0x01, 0x02, 0x03});
  PngPicture picture;
  std::string error;
  ASSERT_TRUE(ReadStoredPng(EncodePng(image), picture, error)) << error;
  ASSERT_EQ(picture.width, 100);
  ASSERT_EQ(picture.height, 300);
  EXPECT_EQ(picture.PixelAt(0, 0), 0x102030u);
  EXPECT_EQ(picture.PixelAt(99, 0), 0x010203u);
  EXPECT_EQ(picture.PixelAt(14, 299), 0xAABBCCu);
  EXPECT_EQ(picture.PixelAt(15, 299), 0x102030u);
  EXPECT_EQ(picture.PixelAt(0, 249), 0x102030u);
}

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
