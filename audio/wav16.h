// 16-bit mono PCM WAV made from prepared samples, streamed: into a temporary stream (what the file
// endpoint reads in place of the original file) or into an open partial file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/voice_preparer.h"
#include "files/partial_file.h"

// Writes a whole 16-bit mono WAV file into a stream open for writing, a piece at a time, after a
// header whose sizes Finish fills in. Past `maxFrames` the samples are counted but not kept, so
// that a voice far too long for the sampler costs no room; the header declares them all, and
// whoever reads the file finds out how long it is.
class Wav16StreamWriter : public VoiceSink {
 public:
  Wav16StreamWriter(std::FILE* stream, int32_t sampleRate, int64_t maxFrames);
  bool Write(const int16_t* samples, size_t n) override;
  // Writes the header with the final sizes; call once, after the last sample. False when any
  // write failed; Error() says why.
  bool Finish();
  int Error() const { return m_error; }

 private:
  bool Put(const uint8_t* data, size_t size);

  std::FILE* m_stream;
  int32_t m_sampleRate;
  int64_t m_maxFrames;
  int64_t m_frames = 0;
  int m_error = 0;
  std::vector<uint8_t> m_piece;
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
