#include "session/archive_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "files/file_naming.h"
#include "files/path_checks.h"
#include "platform/files/system_file.h"

namespace {

// The length of the UTF-8 sequence at `text[at]`, or 0 when it is not a valid one.
size_t Utf8SequenceAt(const std::string& text, size_t at) {
  const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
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

bool IsValidUtf8(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceAt(text, at);
    if (length == 0)
      return false;
    at += length;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& text) {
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

bool CannotBeInAFileName(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte < 0x20 || byte == 0x7F ||
         std::string_view("/\\:*?\"<>|.").find(c) != std::string::npos;
}

// Windows keeps these names for devices, with any extension.
bool IsDeviceName(const std::string& stem) {
  std::string upper;
  for (const char c : stem)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* name : kNames)
    if (upper == name)
      return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::string VoiceFileStem(const uint8_t* nameBytes, size_t size) {
  const uint8_t* end = std::find(nameBytes, nameBytes + size, uint8_t{0});
  std::string name(nameBytes, end);
  if (!IsValidUtf8(name))
    name = Latin1ToUtf8(name);
  for (char& c : name)
    if (CannotBeInAFileName(c))
      c = '_';
  while (!name.empty() && name.back() == ' ')
    name.pop_back();
  if (name.empty())
    return "voice";
  if (IsDeviceName(name))
    name += '_';
  return name;
}

std::string KindFileStem(uint8_t dataType, const std::tm& arrived) {
  static const char* const kKinds[] = {"full", "voice", "bank", "effect"};
  const char* kind = dataType < 4 ? kKinds[dataType] : "dump";
  char when[80];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d-%02d-%02d", arrived.tm_year + 1900,
                arrived.tm_mon + 1, arrived.tm_mday, arrived.tm_hour, arrived.tm_min,
                arrived.tm_sec);
  return std::string(kind) + " " + when;
}

const char* ArchiveExtension(uint8_t dataType) {
  static const char* const kExtensions[] = {".fzf", ".fzv", ".fzb", ".fze"};
  return dataType < 4 ? kExtensions[dataType] : ".fzb";
}

std::string FreeArchivePath(const std::string& folder, const std::string& stem,
                            const std::string& extension) {
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
    prefix += '/';
  for (int n = 0;; ++n) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "-" + a string.
    std::string path = prefix + stem;
    if (n != 0) {
      path += '-';
      path += std::to_string(n);
    }
    path += extension;
    if (!SomethingIsAt(path) && !SomethingIsAt(PartialNameOf(path)))
      return path;
  }
}
