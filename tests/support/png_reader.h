// Reads back the PNG files the program writes (8-bit RGB, stored deflate blocks), checking every
// length, complement and checksum on the way, so that a test can look at the pixels without Qt.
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

// False with what is wrong in `error`.
bool ReadStoredPng(const std::vector<uint8_t>& file, PngPicture& picture, std::string& error);
