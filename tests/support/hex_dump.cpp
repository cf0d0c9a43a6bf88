#include "tests/support/hex_dump.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

std::string HexDump(const uint8_t* data, size_t size) {
  std::string out;
  char cell[32];
  for (size_t i = 0; i < size; ++i) {
    if (size > 16 && i % 16 == 0) {
      std::snprintf(cell, sizeof cell, "\n%06zx: ", i);
      out += cell;
    } else if (i) {
      out += ' ';
    }
    std::snprintf(cell, sizeof cell, "%02X", data[i]);
    out += cell;
  }
  return out;
}

std::vector<uint8_t> FromHex(const std::string& text) {
  std::vector<uint8_t> bytes;
  int high = -1;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)))
      continue;
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      throw std::invalid_argument(text);
    const int v = std::isdigit(static_cast<unsigned char>(c))
                      ? c - '0'
                      : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0)
    throw std::invalid_argument(text);
  return bytes;
}
