#include "files/png_encoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// IHDR's fields.
namespace ihdr_offset {
constexpr size_t kWidth = 0;
constexpr size_t kHeight = 4;
constexpr size_t kBitDepth = 8;
constexpr size_t kColorType = 9;
constexpr size_t kCompression = 10;
constexpr size_t kFilter = 11;
constexpr size_t kInterlace = 12;
constexpr size_t kSize = 13;
}  // namespace ihdr_offset
constexpr uint8_t kColorTypeRgb = 2;
constexpr uint8_t kFilterNone = 0;  // the byte in front of each row

// zlib's two header bytes: deflate with a 32 KiB window (0x78), no preset dictionary, the
// fastest level, and the check bits that make the pair a multiple of 31.
constexpr uint8_t kZlibCmf = 0x78;
constexpr uint8_t kZlibFlg = 0x01;
static_assert(((kZlibCmf << 8) | kZlibFlg) % 31 == 0);

// A stored deflate block: a header byte (BFINAL in bit 0, BTYPE 00), LEN, its complement NLEN,
// then LEN bytes as they are.
namespace stored_offset {
constexpr size_t kHeader = 0;
constexpr size_t kLen = 1;
constexpr size_t kNlen = 3;
constexpr size_t kData = 5;
}  // namespace stored_offset
constexpr size_t kStoredBlockMax = 65535;
constexpr uint8_t kFinalBlock = 0x01;

void StoreU32Be(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void StoreU16Le(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void AppendU32Be(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[4];
  StoreU32Be(bytes, v);
  out.insert(out.end(), bytes, bytes + 4);
}

// Length, type, data, and the CRC of type and data.
void AppendChunk(std::vector<uint8_t>& out, std::string_view type,
                 const std::vector<uint8_t>& data) {
  AppendU32Be(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  AppendU32Be(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

std::vector<uint8_t> HeaderChunk(const RgbImage& image) {
  std::vector<uint8_t> data(ihdr_offset::kSize, 0);
  StoreU32Be(data.data() + ihdr_offset::kWidth, static_cast<uint32_t>(image.Width()));
  StoreU32Be(data.data() + ihdr_offset::kHeight, static_cast<uint32_t>(image.Height()));
  data[ihdr_offset::kBitDepth] = 8;
  data[ihdr_offset::kColorType] = kColorTypeRgb;
  data[ihdr_offset::kCompression] = 0;
  data[ihdr_offset::kFilter] = 0;
  data[ihdr_offset::kInterlace] = 0;
  return data;
}

// What deflate carries: each row behind its filter byte.
std::vector<uint8_t> FilteredRows(const RgbImage& image) {
  const size_t rowBytes = static_cast<size_t>(image.Width()) * 3;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    raw.push_back(kFilterNone);
    raw.insert(raw.end(), image.Row(y), image.Row(y) + rowBytes);
  }
  return raw;
}

std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {kZlibCmf, kZlibFlg};
  size_t at = 0;
  // Even no data at all needs one (final, empty) block.
  do {
    const size_t length = std::min(kStoredBlockMax, raw.size() - at);
    const bool last = at + length == raw.size();
    uint8_t block[stored_offset::kData];
    block[stored_offset::kHeader] = last ? kFinalBlock : 0;
    StoreU16Le(block + stored_offset::kLen, static_cast<uint16_t>(length));
    StoreU16Le(block + stored_offset::kNlen, static_cast<uint16_t>(~length));
    out.insert(out.end(), block, block + stored_offset::kData);
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  AppendU32Be(out, Adler32(raw.data(), raw.size()));
  return out;
}

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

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

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i)
    c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
  constexpr uint32_t kModulus = 65521;
  uint32_t a = adler & 0xFFFF;
  uint32_t b = adler >> 16;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const RgbImage& image) {
  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  AppendChunk(out, "IHDR", HeaderChunk(image));
  AppendChunk(out, "IDAT", ZlibStored(FilteredRows(image)));
  AppendChunk(out, "IEND", {});
  return out;
}
