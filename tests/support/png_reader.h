// Reads back the PNG files the program writes, with libpng (any PNG: every chunk's checksum and
// the compressed data are checked on the way), so that a test can look at the pixels without Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;              // rows from top to bottom, three bytes a pixel
  uint32_t PixelAt(int x, int y) const;  // 0xRRGGBB
};

// False with what is wrong in `error`. A picture that is not 8-bit RGB itself is refused, so that
// its pixels are what the file holds, not what a conversion made of them.
bool ReadPng(const std::vector<uint8_t>& file, PngPicture& picture, std::string& error);
