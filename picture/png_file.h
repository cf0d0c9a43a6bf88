// A picture as the bytes of a PNG file (8-bit RGB), compressed by libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/rgb_image.h"

// False with libpng's reason in `error`, and `png` empty.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& png, std::string& error);
