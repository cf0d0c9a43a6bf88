#include "files/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/files/system_file.h"

size_t FileByteReader::Read(uint8_t* out, size_t n) {
  return std::fread(out, 1, n, m_file);
}

bool FileByteReader::SeekTo(uint64_t offset) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return false;
  return SeekStream(m_file, static_cast<int64_t>(offset), SEEK_SET);
}

void FileByteReader::Skip(int64_t n) {
  if (n <= 0 || SeekStream(m_file, n, SEEK_CUR))
    return;
  // A stream that cannot seek (a pipe) moves on by reading.
  uint8_t dropped[4096];
  while (n > 0) {
    const size_t got =
        std::fread(dropped, 1, static_cast<size_t>(std::min<int64_t>(n, sizeof dropped)), m_file);
    if (got == 0)
      return;
    n -= static_cast<int64_t>(got);
  }
}

uint64_t FileByteReader::Remaining() {
  const int64_t position = StreamPosition(m_file);
  const std::optional<uint64_t> size = position < 0 ? std::nullopt : PlainFileSize(m_file);
  if (!size)
    return kUnknownSize;
  return *size > static_cast<uint64_t>(position) ? *size - static_cast<uint64_t>(position) : 0;
}

size_t MemoryByteReader::Read(uint8_t* out, size_t n) {
  if (m_position >= m_size)
    return 0;
  const size_t count = std::min<uint64_t>(n, m_size - m_position);
  std::memcpy(out, m_data + m_position, count);
  m_position += count;
  return count;
}

bool MemoryByteReader::SeekTo(uint64_t offset) {
  m_position = offset;
  return true;
}

void MemoryByteReader::Skip(int64_t n) {
  if (n > 0)
    m_position += static_cast<uint64_t>(n);
}
