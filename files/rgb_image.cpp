#include "files/rgb_image.h"

#include <algorithm>

RgbImage::RgbImage(int width, int height, Rgb background)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
  m_pixels.resize(RowOffset(m_height));
  FillRect(0, 0, m_width, m_height, background);
}

void RgbImage::FillRect(int x, int y, int width, int height, Rgb color) {
  const int left = std::max(x, 0);
  const int right = std::min(x + width, m_width);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + height, m_height);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      uint8_t* p = m_pixels.data() + RowOffset(row) + static_cast<size_t>(column) * 3;
      p[0] = color.r;
      p[1] = color.g;
      p[2] = color.b;
    }
  }
}

Rgb RgbImage::PixelAt(int x, int y) const {
  const uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
  return {p[0], p[1], p[2]};
}
