// How a path names a file for the endpoint: the extension that decides what the file is, the name
// a received dump is written under, and the voice name taken from a WAV file's name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Where the file's own name begins: after the last folder separator ("/" or "\"), 0 when none.
// Every rule below looks for its "." within the file's own name only, never in a folder name.
size_t FileNameStart(const std::string& path);

// Reading: a file name without "." gets ".fzb" appended; the extension is what follows the first
// "." of the file name.
struct NameForReading {
  std::string path;
  std::string extension;
};
NameForReading NameToRead(const std::string& path);

// Writing: the typed extension (from the first "." of the file name on, ".fzb" when there is none)
// is replaced by the extension of the dump's kind, or kept as ".wav" for a voice.
struct NameForWriting {
  std::string path;
  bool wav = false;
  bool refused = false;  // ".wav" typed for a dump that is not a voice
};
NameForWriting NameToWrite(const std::string& typedPath, uint8_t dataType);

// A received dump is written under this name until the transfer has ended well.
std::string PartialNameOf(const std::string& path);
// The n-th name beside it, for when something other than a plain file holds that name:
// "voice.fzv.1.partial".
std::string OtherPartialNameOf(const std::string& path, int n);
// The n-th name a finished file takes when its own was taken while it was written:
// "voice-1.fzv", so that it is read as the same kind.
std::string FreeFinalNameOf(const std::string& path, int n);

// The voice name of a WAV file: its file name without the extension after the last ".", at most
// 12 bytes, cut before a UTF-8 character that does not fit whole when the name is UTF-8 (the first
// 12 bytes otherwise); the rest of the field zero.
constexpr size_t kVoiceNameSize = 12;
std::array<uint8_t, kVoiceNameSize> VoiceNameOf(const std::string& path);
