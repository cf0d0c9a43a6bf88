// tamblo info --picture in a build without the GUI (Windows): the same picture as the view's,
// white with a faint zero line and the voice's columns, written as a PNG file of our own making
// (stored, not compressed: a picture of 800 x 200 pixels, about 470 KiB).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/waveform_file.h"
#include "files/waveform_columns.h"
#include "platform/files/system_file.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};
// As app/waveform_painter.h has them.
constexpr Rgb kBackground{0xFF, 0xFF, 0xFF};
constexpr Rgb kWaveform{0x1F, 0x4E, 0x9A};
constexpr Rgb kZeroLine{0xD8, 0xD8, 0xD8};

// The highest sample value at the top row, the lowest at the bottom, rounded as the view does.
int RowOf(int value, int height) {
  const long long span = height - 1;
  return static_cast<int>(((32767LL - value) * span + 32767) / 65535);
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i)
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& body) {
  PutBigEndian32(png, static_cast<uint32_t>(body.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  PutBigEndian32(png, Crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored deflate blocks: no compression, so nothing to get wrong.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  constexpr size_t kBlock = 65535;
  size_t at = 0;
  do {
    const size_t n = std::min(kBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool SaveWaveformPicture(const std::vector<int16_t>& samples, const std::string& path,
                         std::string& error) {
  constexpr int kWidth = kPictureWidth;
  constexpr int kHeight = kPictureHeight;
  std::vector<Rgb> pixels(static_cast<size_t>(kWidth) * kHeight, kBackground);
  const auto paint = [&pixels](int x, int y, Rgb colour) {
    pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = colour;
  };
  for (int x = 0; x < kWidth; ++x)
    paint(x, RowOf(0, kHeight), kZeroLine);
  const std::vector<ColumnExtent> columns = WaveformColumns(samples, kWidth);
  for (size_t x = 0; x < columns.size(); ++x) {
    for (int y = RowOf(columns[x].max, kHeight); y <= RowOf(columns[x].min, kHeight); ++y)
      paint(static_cast<int>(x), y, kWaveform);
  }

  // Each row: filter type 0 (none), then its pixels.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(kHeight) * (1 + 3 * kWidth));
  for (int y = 0; y < kHeight; ++y) {
    raw.push_back(0);
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
      raw.insert(raw.end(), {p.r, p.g, p.b});
    }
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian32(header, kWidth);
  PutBigEndian32(header, kHeight);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});

  std::FILE* file = OpenFileStream(path, "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0 || !written) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}
