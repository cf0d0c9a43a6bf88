// SHA-256 of a file's bytes: the content hash by which a received dump is known to be one already
// kept, whatever its file is called.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const uint8_t* data, size_t size);
  // The digest of everything given; the object then starts over.
  Sha256Digest Finish();

 private:
  void Compress(const uint8_t* chunk);

  std::array<uint32_t, 8> m_state;
  std::array<uint8_t, 64> m_chunk;
  size_t m_chunkSize = 0;
  uint64_t m_totalBytes = 0;
};

// 64 lower-case hexadecimal digits.
std::string Sha256Hex(const Sha256Digest& digest);

// The digest of the file's bytes (a UTF-8 path). False with the error number in `error` when it
// cannot be read to its end.
bool Sha256OfFile(const std::string& path, Sha256Digest& digest, int& error);
