// 16-bit mono PCM WAV made from prepared samples: in memory (what the file endpoint reads in
// place of the original file) or streamed into an open file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/voice_preparer.h"
#include "files/partial_file.h"

// Collects a whole 16-bit mono WAV file in memory. Past `maxFrames` the samples are counted but
// not kept, so that a voice far too long for the sampler costs no memory; the header declares
// them all, and whoever reads the image finds out how long it is.
class Wav16Image : public VoiceSink {
 public:
  // `expectedFrames`: room made at once, so that the image does not grow by copying.
  Wav16Image(int32_t sampleRate, int64_t maxFrames, int64_t expectedFrames = 0);
  bool Write(const int16_t* samples, size_t n) override;
  // Puts the header in front; call once, after the last sample.
  void Finish();
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  int32_t m_sampleRate;
  int64_t m_maxFrames;
  int64_t m_frames = 0;
  std::vector<uint8_t> m_bytes;
};

// Streams samples into a partial file after a header whose sizes are filled in by Finish.
class Wav16FileWriter : public VoiceSink {
 public:
  Wav16FileWriter(PartialFile& file, int32_t sampleRate);
  bool Write(const int16_t* samples, size_t n) override;
  // Writes the header with the final sizes. False when any write failed; Error() says why.
  bool Finish();
  bool Failed() const { return m_error != 0; }
  int Error() const { return m_error; }

 private:
  bool WriteHeader();

  PartialFile& m_file;
  int32_t m_sampleRate;
  int64_t m_frames = 0;
  bool m_headerWritten = false;
  int m_error = 0;
  std::vector<uint8_t> m_piece;
};

// Frames a data chunk can declare in 32 bits.
constexpr int64_t kMaxWav16Frames = (0xFFFFFFFFll - 36) / 2;
