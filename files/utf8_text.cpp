#include "files/utf8_text.h"

#include <cstdint>
#include <string>

size_t Utf8SequenceAt(std::string_view text, size_t at) {
  const auto byte = [text](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length;
  uint32_t value;
  if (lead < 0x80)
    return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size())
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return 0;
    value = value << 6 | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode's end are not valid UTF-8.
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceAt(text, at);
    if (length == 0)
      return false;
    at += length;
  }
  return true;
}

bool IsCutUtf8Sequence(std::string_view text, size_t at) {
  if (at >= text.size())
    return false;
  const std::string_view rest = text.substr(at);
  // Only the second byte of a sequence is limited beyond being a continuation byte (no overlong
  // form, no surrogate, nothing past U+10FFFF), and the lowest or the highest continuation byte
  // meets each such limit: the rest began a valid sequence when one of the two completes it.
  for (const char filler : {'\x80', '\xBF'}) {
    std::string whole(rest);
    whole.append(3, filler);
    const size_t length = Utf8SequenceAt(whole, 0);
    if (length > rest.size())
      return true;
  }
  return false;
}
