// What an audio file is, as libsndfile reads it: container, encoding, rate, channels, length.
#pragma once

#include <cstdint>
#include <string>

struct AudioInfo {
  std::string container;  // "WAV", "AIFF", "FLAC", "Ogg", "MP3" ...
  std::string encoding;   // "16-bit", "24-bit", "32-bit float", "Vorbis", "Layer III" ...
  int32_t sampleRate = 0;
  int32_t channels = 0;
  int64_t frames = 0;
  // Bits of a PCM encoding (8, 16, 24, 32); 0 for float and compressed encodings.
  int32_t pcmBits = 0;
  bool isFloat = false;
};

// Fills `info` from the file's header. False with libsndfile's reason in `error` when the file
// cannot be opened as audio.
bool ReadAudioInfo(const std::string& path, AudioInfo& info, std::string& error);
