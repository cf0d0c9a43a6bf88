// An RGB picture as the bytes of a PNG file, with the standard library only: the pixel rows go
// into stored (uncompressed) deflate blocks, which every PNG reader takes, at the cost of size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
  uint8_t r;
  uint8_t g;
  uint8_t b;
  bool operator==(const Rgb&) const = default;
};

// Rows from top to bottom, three bytes a pixel.
class RgbImage {
 public:
  RgbImage(int width, int height, Rgb background);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Clipped to the picture.
  void FillRect(int x, int y, int width, int height, Rgb color);
  Rgb PixelAt(int x, int y) const;
  const uint8_t* Row(int y) const { return m_pixels.data() + RowOffset(y); }

 private:
  size_t RowOffset(int y) const { return static_cast<size_t>(y) * m_width * 3; }
  int m_width;
  int m_height;
  std::vector<uint8_t> m_pixels;
};

// The checksums the format asks for: CRC-32 over each chunk, Adler-32 over the deflated data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The whole file: signature, IHDR (8-bit RGB, not interlaced), one IDAT, IEND.
std::vector<uint8_t> EncodePng(const RgbImage& image);
