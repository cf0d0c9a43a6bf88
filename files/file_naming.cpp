#include "files/file_naming.h"

#include <algorithm>

#include "files/utf8_text.h"
#include "transfer/dump_header.h"

namespace {

constexpr const char* kNoExtension = "fzb";

}  // namespace

size_t FileNameStart(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? 0 : separator + 1;
}

NameForReading NameToRead(const std::string& path) {
  const size_t dot = path.find('.', FileNameStart(path));
  if (dot == std::string::npos)
    return {path + "." + kNoExtension, kNoExtension};
  return {path, path.substr(dot + 1)};
}

NameForWriting NameToWrite(const std::string& typedPath, uint8_t dataType) {
  const size_t dot = typedPath.find('.', FileNameStart(typedPath));
  const std::string stem = typedPath.substr(0, dot);
  const std::string typed =
      dot == std::string::npos ? std::string(".") + kNoExtension : typedPath.substr(dot);
  const bool typedWav = typed == ".wav";

  NameForWriting name;
  if (typedWav && dataType != kDataTypeVoice) {
    name.refused = true;
    return name;
  }
  std::string chosen;
  switch (dataType) {
    case kDataTypeFull:
      chosen = ".fzf";
      break;
    case kDataTypeVoice:
      chosen = typedWav ? ".wav" : ".fzv";
      name.wav = typedWav;
      break;
    case kDataTypeBank:
      chosen = ".fzb";
      break;
    case kDataTypeEffect:
      chosen = ".fze";
      break;
    default:  // a kind this program does not know keeps what the user typed
      chosen = typed;
      break;
  }
  name.path = stem + chosen;
  return name;
}

std::string PartialNameOf(const std::string& path) {
  return path + ".partial";
}

std::string OtherPartialNameOf(const std::string& path, int n) {
  return path + "." + std::to_string(n) + ".partial";
}

std::string FreeFinalNameOf(const std::string& path, int n) {
  // Before the extension, which the reader takes from the first "." of the file name: the file
  // is read, and sent, as the kind it is.
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "-" + a string.
  const size_t dot = path.find('.', FileNameStart(path));
  std::string name = path.substr(0, dot);
  name += '-';
  name += std::to_string(n);
  if (dot != std::string::npos)
    name.append(path, dot, std::string::npos);
  return name;
}

std::array<uint8_t, kVoiceNameSize> VoiceNameOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  size_t end = path.rfind('.');
  if (end == std::string::npos || end < start)
    end = path.size();
  std::array<uint8_t, kVoiceNameSize> name{};
  size_t length = std::min(end - start, kVoiceNameSize);
  // A UTF-8 name cut short ends before a character that does not fit whole, not inside it. A
  // name in another encoding (Latin-1, say) has no such characters: its bytes are kept as they
  // are, up to the field's size.
  if (length < end - start && IsValidUtf8(std::string_view(path).substr(start, end - start)))
    while (length > 0 && (static_cast<uint8_t>(path[start + length]) & 0xC0) == 0x80)
      --length;
  for (size_t i = 0; i < length; ++i)
    name[i] = static_cast<uint8_t>(path[start + i]);
  return name;
}
