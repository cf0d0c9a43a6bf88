// Hex dumps of byte strings, for the messages of failing tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// "F0 44 02 00 70 72 F7", 16 bytes a line with the offset in front when longer than 16.
std::string HexDump(const uint8_t* data, size_t size);
inline std::string HexDump(const std::vector<uint8_t>& bytes) {
  return HexDump(bytes.data(), bytes.size());
}
// Parses "F0 44 02" (spaces optional between pairs) into bytes.
std::vector<uint8_t> FromHex(const std::string& text);
