/*
 * Turns prepared samples into 16-bit WAV bytes, for a stdio stream or a PartialFile. Both writers
 * put a header first, append samples through a reused buffer, and rewrite the header in Finish
 * once the frame count is known. The first error sticks and makes later writes fail, so Finish
 * must come last and its result counts.
 */
#include "audio/wav16.h"

#include <algorithm>
#include <cerrno>

#include "files/wav_header.h"
#include "files/wav_layout.h"
#include "transfer/le_bytes.h"

namespace {
void StoreSamples(uint8_t* out, const int16_t* samples, size_t n) {
  for (size_t i = 0; i < n; ++i)
    StoreU16(out + 2 * i, static_cast<uint16_t>(samples[i]));
}
// Clamps before narrowing: a count above 2147483629 would otherwise declare data sizes that
// overflow 32 bits.
uint32_t DeclaredFrames(int64_t frames) {
  return static_cast<uint32_t>(std::min(frames, kMaxWav16Frames));
}
}  // namespace

Wav16StreamWriter::Wav16StreamWriter(std::FILE* stream, int32_t sampleRate, int64_t maxFrames)
    : m_stream(stream), m_sampleRate(sampleRate), m_maxFrames(maxFrames) {
  // The header's place; its sizes are known at the end.
  const uint8_t header[wav_header_offset::kSize] = {};
  // A failure here stays in m_error and surfaces from the next Write or Finish.
  Put(header, sizeof header);
}

bool Wav16StreamWriter::Put(const uint8_t* data, size_t size) {
  if (m_error)
    return false;
  if (std::fwrite(data, 1, size, m_stream) != size) {
    // errno may be 0 after a short write; EIO keeps m_error nonzero, which marks the failure.
    m_error = errno ? errno : EIO;
    return false;
  }
  return true;
}

bool Wav16StreamWriter::Write(const int16_t* samples, size_t n) {
  // With a limit of 100 and 90 frames counted, a piece of 20 keeps 10 and counts 110; later room
  // is 0, not negative.
  const int64_t room = std::max<int64_t>(0, m_maxFrames - m_frames);
  const size_t kept = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(n)));
  m_frames += static_cast<int64_t>(n);
  if (kept == 0)
    return m_error == 0;
  m_piece.resize(2 * kept);
  StoreSamples(m_piece.data(), samples, kept);
  return Put(m_piece.data(), m_piece.size());
}

bool Wav16StreamWriter::Finish() {
  uint8_t header[wav_header_offset::kSize];
  MakeWav16Header(header, DeclaredFrames(m_frames), m_sampleRate);
  if (m_error == 0 && std::fseek(m_stream, 0, SEEK_SET) != 0)
    m_error = errno ? errno : EIO;
  if (!Put(header, sizeof header))
    return false;
  // Buffered bytes may fail only now, so the flush decides the result.
  if (std::fflush(m_stream) != 0)
    m_error = errno ? errno : EIO;
  return m_error == 0;
}

Wav16FileWriter::Wav16FileWriter(PartialFile& file, int32_t sampleRate)
    : m_file(file), m_sampleRate(sampleRate) {}

bool Wav16FileWriter::WriteHeader() {
  uint8_t header[wav_header_offset::kSize];
  MakeWav16Header(header, DeclaredFrames(m_frames), m_sampleRate);
  // The first call appends the header; later ones replace it in place, leaving the samples alone.
  const bool ok = m_headerWritten ? m_file.Overwrite(0, header, sizeof header)
                                  : m_file.Write(header, sizeof header);
  m_headerWritten = true;
  if (!ok)
    m_error = m_file.Error() ? m_file.Error() : EIO;
  return ok;
}

bool Wav16FileWriter::Write(const int16_t* samples, size_t n) {
  if (m_error)
    return false;
  // Nothing reaches the file before the first sample: a file that cannot be read makes none.
  if (!m_headerWritten && !WriteHeader())
    return false;
  // An oversized piece is refused whole, before any of it is written.
  if (m_frames + static_cast<int64_t>(n) > kMaxWav16Frames) {
    m_error = EFBIG;
    return false;
  }
  m_piece.resize(2 * n);
  StoreSamples(m_piece.data(), samples, n);
  if (!m_file.Write(m_piece.data(), m_piece.size())) {
    m_error = m_file.Error() ? m_file.Error() : EIO;
    return false;
  }
  // Counted only after the write succeeds, so the final header never declares samples that failed.
  m_frames += static_cast<int64_t>(n);
  return true;
}

bool Wav16FileWriter::Finish() {
  if (m_error)
    return false;
  return WriteHeader();
}
