#include "files/byte_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

size_t FileByteReader::Read(uint8_t* out, size_t n) {
  return std::fread(out, 1, n, m_file);
}

bool FileByteReader::SeekTo(uint64_t offset) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max()))
    return false;
  return std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0;
}

void FileByteReader::Skip(int64_t n) {
  if (n > 0)
    std::fseek(m_file, static_cast<long>(n), SEEK_CUR);
}

uint64_t FileByteReader::Remaining() {
  struct stat info {};
  const long position = std::ftell(m_file);
  if (position < 0 || fstat(fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode))
    return kUnknownSize;
  const auto size = static_cast<uint64_t>(info.st_size);
  return size > static_cast<uint64_t>(position) ? size - static_cast<uint64_t>(position) : 0;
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
