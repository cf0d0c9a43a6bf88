#include "files/voice_name.h"

#include <algorithm>
#include <string_view>

#include "files/utf8_text.h"

namespace {

std::string Latin1ToUtf8(std::string_view text) {
  std::string utf8;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | byte >> 6);
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// The end of the valid UTF-8 at the start of `text`: its size when all of it is.
size_t ValidUtf8End(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = Utf8SequenceAt(text, at);
    if (length == 0)
      break;
    at += length;
  }
  return at;
}

}  // namespace

std::string VoiceNameUtf8(const uint8_t* bytes, size_t size) {
  const uint8_t* end = std::find(bytes, bytes + size, uint8_t{0});
  const std::string_view name(reinterpret_cast<const char*>(bytes), size_t(end - bytes));
  const size_t valid = ValidUtf8End(name);
  if (valid == name.size())
    return std::string(name);
  // Cut by the field's end only when the field is full: a broken character before a zero byte
  // was not cut by the limit. A lone lead byte after nothing but ASCII is no sign of UTF-8: it is
  // as likely a Latin-1 name's last letter ("\xE9" is both "\u00E9" and the start of a 3-byte
  // character).
  const bool moreThanALeadByte = name.size() - valid > 1;
  const bool utf8Before =
      std::any_of(name.begin(), name.begin() + valid, [](char c) { return uint8_t(c) >= 0x80; });
  if (name.size() == size && IsCutUtf8Sequence(name, valid) && (moreThanALeadByte || utf8Before))
    return std::string(name.substr(0, valid));
  return Latin1ToUtf8(name);
}

std::string VoiceNameText(const uint8_t* bytes, size_t size) {
  const std::string name = VoiceNameUtf8(bytes, size);
  std::string text;
  for (size_t at = 0; at < name.size();) {
    const size_t length = std::max<size_t>(Utf8SequenceAt(name, at), 1);
    const auto lead = static_cast<uint8_t>(name[at]);
    const bool c1 = lead == 0xC2 && length == 2 && static_cast<uint8_t>(name[at + 1]) < 0xA0;
    if (lead < 0x20 || lead == 0x7F || c1)
      text += "\xEF\xBF\xBD";
    else
      text.append(name, at, length);
    at += length;
  }
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}
