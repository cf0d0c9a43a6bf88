// A picture in memory, three bytes a pixel, as the picture files are made from it.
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
