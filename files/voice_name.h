// A voice's name as the program shows it. The sampler keeps 12 bytes; what they mean is not
// written down with them: names typed on the sampler are plain ASCII padded with spaces, names
// made from file names are UTF-8 on today's systems, and older programs wrote Latin-1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/file_naming.h"

// The name's bytes (up to the first zero byte; the rest of the field is not the name) as UTF-8:
// the bytes themselves when they are valid UTF-8, also when the full field's end cut the last
// character short (that character is then left out; a lone lead byte counts as cut only after
// other UTF-8 characters); otherwise each byte is the Latin-1 character of its code. Nothing else
// is changed: the file names the archive makes start from this.
std::string VoiceNameUtf8(const uint8_t* bytes, size_t size);

// The name to show, wherever it is shown (tamblo info, the views, the library, playback): as
// VoiceNameUtf8 makes it, with the spaces that pad the field at its end dropped and each control
// character (C0, DEL and C1, which no font draws and which a terminal would obey) shown as
// U+FFFD.
std::string VoiceNameText(const uint8_t* bytes, size_t size);
inline std::string VoiceNameText(const std::array<uint8_t, kVoiceNameSize>& bytes) {
  return VoiceNameText(bytes.data(), bytes.size());
}
