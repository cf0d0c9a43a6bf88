// SHA-256 (FIPS 180-4) of bytes fed in pieces: the content hash the library knows files by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
 public:
  Sha256();
  void Update(const uint8_t* data, size_t size);
  // The digest; the object is spent afterwards.
  std::array<uint8_t, 32> Finish();
  // 64 lowercase hex digits, as sha256sum prints them.
  std::string FinishHex();

 private:
  void Compress(const uint8_t* block);
  std::array<uint32_t, 8> m_state;
  std::array<uint8_t, 64> m_pending{};
  size_t m_pendingSize = 0;
  uint64_t m_totalBytes = 0;
};
