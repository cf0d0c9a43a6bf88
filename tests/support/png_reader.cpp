#include "tests/support/png_reader.h"

#include <cstring>

#include "files/png_encoder.h"

namespace {

uint32_t LoadU32Be(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool Inflate(const std::vector<uint8_t>& zlib, std::vector<uint8_t>& raw, std::string& error) {
  if (zlib.size() < 6 || ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
    error = "not a zlib stream of deflate";
    return false;
  }
  size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > zlib.size()) {
      error = "a deflate block runs past the data";
      return false;
    }
    last = zlib[at] & 1;
    if ((zlib[at] >> 1) != 0) {
      error = "a deflate block that is not stored";
      return false;
    }
    const uint16_t len = static_cast<uint16_t>(zlib[at + 1] | (zlib[at + 2] << 8));
    const uint16_t nlen = static_cast<uint16_t>(zlib[at + 3] | (zlib[at + 4] << 8));
    if (static_cast<uint16_t>(~len) != nlen) {
      error = "a stored block's NLEN is not the complement of LEN";
      return false;
    }
    at += 5;
    if (at + len > zlib.size()) {
      error = "a stored block runs past the data";
      return false;
    }
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at),
               zlib.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  }
  if (at + 4 != zlib.size() || LoadU32Be(zlib.data() + at) != Adler32(raw.data(), raw.size())) {
    error = "the Adler-32 after the blocks is missing or wrong";
    return false;
  }
  return true;
}

}  // namespace

uint32_t PngPicture::PixelAt(int x, int y) const {
  const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
  return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
}

bool ReadStoredPng(const std::vector<uint8_t>& file, PngPicture& picture, std::string& error) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
    error = "no PNG signature";
    return false;
  }
  std::vector<uint8_t> zlib;
  bool header = false;
  bool end = false;
  for (size_t at = 8; !end;) {
    if (at + 12 > file.size()) {
      error = "the file ends before IEND";
      return false;
    }
    const uint32_t length = LoadU32Be(file.data() + at);
    if (at + 12 + length > file.size()) {
      error = "a chunk runs past the file";
      return false;
    }
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const uint8_t* data = file.data() + at + 8;
    if (LoadU32Be(data + length) != Crc32(file.data() + at + 4, length + 4)) {
      error = "the CRC of " + type + " is wrong";
      return false;
    }
    if (type == "IHDR") {
      if (length != 13 || data[8] != 8 || data[9] != 2 || data[10] || data[11] || data[12]) {
        error = "IHDR is not 8-bit RGB, plain";
        return false;
      }
      picture.width = static_cast<int>(LoadU32Be(data));
      picture.height = static_cast<int>(LoadU32Be(data + 4));
      header = true;
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), data, data + length);
    } else if (type == "IEND") {
      end = true;
      if (at + 12 != file.size()) {
        error = "bytes after IEND";
        return false;
      }
    }
    at += 12 + length;
  }
  std::vector<uint8_t> raw;
  if (!header || !Inflate(zlib, raw, error)) {
    if (!header)
      error = "no IHDR";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
  if (raw.size() != (rowBytes + 1) * picture.height) {
    error = "the pixel data is not one filtered row per line";
    return false;
  }
  picture.rgb.clear();
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = raw.data() + y * (rowBytes + 1);
    if (row[0] != 0) {
      error = "a row with a filter";
      return false;
    }
    picture.rgb.insert(picture.rgb.end(), row + 1, row + 1 + rowBytes);
  }
  return true;
}
