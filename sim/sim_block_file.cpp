/*
 * Reads and writes dump blocks by number in one stream, either a loaded dump file or a temporary
 * file. One mutex guards the stream position and the count, so a seek and the transfer after it
 * cannot be split by another holder.
 */
#include "sim/sim_block_file.h"

#include "platform/files/system_file.h"

std::shared_ptr<SimBlockFile> SimBlockFile::Temporary() {
  std::FILE* stream = OpenTemporaryStream();
  if (!stream)
    return nullptr;
  return std::shared_ptr<SimBlockFile>(new SimBlockFile(stream));
}

SimBlockFile::~SimBlockFile() {
  if (m_temporary)
    std::fclose(m_temporary);
}

size_t SimBlockFile::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_count;
}

bool SimBlockFile::Read(size_t index, DumpBlock& block) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (index >= m_count)
    return false;
  const size_t at = m_blocksAt + index * kDumpBlockSize;
  if (m_temporary)
    return SeekStream(m_temporary, static_cast<int64_t>(at), SEEK_SET) &&
           std::fread(block.bytes.data(), 1, kDumpBlockSize, m_temporary) == kDumpBlockSize;
  // A read that ran into the end leaves the fail bit set, and seekg does nothing until it is
  // cleared.
  m_in.clear();
  m_in.seekg(static_cast<std::streamoff>(at));
  m_in.read(reinterpret_cast<char*>(block.bytes.data()), kDumpBlockSize);
  return m_in.gcount() == static_cast<std::streamsize>(kDumpBlockSize);
}

bool SimBlockFile::Append(const DumpBlock& block) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Seeks each time because a Read may have moved the position. The count grows only after a full
  // write, so the next Append overwrites a block that failed.
  if (!m_temporary ||
      !SeekStream(m_temporary, static_cast<int64_t>(m_count * kDumpBlockSize), SEEK_SET) ||
      std::fwrite(block.bytes.data(), 1, kDumpBlockSize, m_temporary) != kDumpBlockSize)
    return false;
  ++m_count;
  return true;
}
