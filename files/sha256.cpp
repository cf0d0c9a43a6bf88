#include "files/sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "files/sha256_x86.h"
#include "platform/files/system_file.h"

namespace {

constexpr std::array<uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

uint32_t RotateRight(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

}  // namespace

Sha256::Sha256() : m_state(kInitialState), m_chunk{} {}

void Sha256::Compress(const uint8_t* chunk) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{chunk[4 * i]} << 24 | uint32_t{chunk[4 * i + 1]} << 16 |
           uint32_t{chunk[4 * i + 2]} << 8 | uint32_t{chunk[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
  uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const uint32_t choice = (e & f) ^ (~e & g);
    const uint32_t t1 = h + s1 + choice + kSha256RoundConstants[i] + w[i];
    const uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const uint32_t t2 = s0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
  m_state[4] += e;
  m_state[5] += f;
  m_state[6] += g;
  m_state[7] += h;
}

void Sha256::Update(const uint8_t* data, size_t size) {
  m_totalBytes += size;
  if (m_chunkSize > 0) {
    const size_t take = std::min(size, m_chunk.size() - m_chunkSize);
    std::copy(data, data + take, m_chunk.begin() + static_cast<std::ptrdiff_t>(m_chunkSize));
    m_chunkSize += take;
    data += take;
    size -= take;
    if (m_chunkSize < m_chunk.size())
      return;
    Compress(m_chunk.data());
    m_chunkSize = 0;
  }
  if (const size_t whole = size / m_chunk.size(); whole > 0 && HasSha256Instructions()) {
    Sha256CompressWithInstructions(m_state.data(), data, whole);
    data += whole * m_chunk.size();
    size -= whole * m_chunk.size();
  }
  for (; size >= m_chunk.size(); data += m_chunk.size(), size -= m_chunk.size())
    Compress(data);
  std::copy(data, data + size, m_chunk.begin());
  m_chunkSize = size;
}

Sha256Digest Sha256::Finish() {
  const uint64_t bits = m_totalBytes * 8;
  const uint8_t one = 0x80;
  Update(&one, 1);
  const uint8_t zero = 0;
  while (m_chunkSize != 56)
    Update(&zero, 1);
  uint8_t length[8];
  for (int i = 0; i < 8; ++i)
    length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  Update(length, sizeof length);

  Sha256Digest digest;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j)
      digest[static_cast<size_t>(4 * i + j)] = static_cast<uint8_t>(m_state[i] >> (24 - 8 * j));
  *this = Sha256();
  return digest;
}

std::string Sha256Hex(const Sha256Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (const uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

bool Sha256OfFile(const std::string& path, Sha256Digest& digest, int& error) {
  std::FILE* stream = OpenFileStream(path, "rb");
  if (!stream) {
    error = errno != 0 ? errno : ENOENT;
    return false;
  }
  Sha256 hash;
  std::vector<uint8_t> buffer(1 << 16);
  size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0)
    hash.Update(buffer.data(), got);
  const bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed) {
    error = EIO;
    return false;
  }
  digest = hash.Finish();
  return true;
}
