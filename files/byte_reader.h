// Where the file parsers read from: an open file, or bytes in memory (the fuzz targets, tests).
// Reads and moves only forward from where it stands, or to an offset from the start, as a file
// does; standing past the end is allowed and reads nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr uint64_t kUnknownSize = UINT64_MAX;

class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Up to `n` bytes into `out`; fewer only at the end.
  virtual size_t Read(uint8_t* out, size_t n) = 0;
  // Stands at `offset` from the start. False when the reader cannot get there.
  [[nodiscard]] virtual bool SeekTo(uint64_t offset) = 0;
  // Moves on by `n` bytes without reading them; none when `n` is 0 or less.
  virtual void Skip(int64_t n) = 0;
  // How many bytes there are from where it stands to the end; kUnknownSize when that cannot be
  // told (a pipe).
  virtual uint64_t Remaining() = 0;

  [[nodiscard]] bool ReadExactly(uint8_t* out, size_t n) { return Read(out, n) == n; }
};

// An open stream, not owned; it stands where the reader left it.
class FileByteReader : public ByteReader {
 public:
  explicit FileByteReader(std::FILE* file) : m_file(file) {}
  size_t Read(uint8_t* out, size_t n) override;
  bool SeekTo(uint64_t offset) override;
  void Skip(int64_t n) override;
  uint64_t Remaining() override;

 private:
  std::FILE* m_file;
};

// Bytes in memory, not owned.
class MemoryByteReader : public ByteReader {
 public:
  MemoryByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  size_t Read(uint8_t* out, size_t n) override;
  bool SeekTo(uint64_t offset) override;
  void Skip(int64_t n) override;
  uint64_t Remaining() override { return m_position < m_size ? m_size - m_position : 0; }
  uint64_t Position() const { return m_position; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  uint64_t m_position = 0;
};
