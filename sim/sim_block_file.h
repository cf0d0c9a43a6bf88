// The blocks of a dump kept in a file rather than in memory, read back by number from any copy of
// the dump: a dump file the sampler was loaded from, or a temporary file that a Send's blocks
// are written into as they arrive, so that a long voice is never held whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

#include "transfer/dump_header.h"

class SimBlockFile {
 public:
  // A dump file's blocks, `count` of them from `blocksAt` on.
  SimBlockFile(std::ifstream in, size_t blocksAt, size_t count)
      : m_in(std::move(in)), m_blocksAt(blocksAt), m_count(count) {}
  // A temporary file that no name reaches, empty, gone when the last holder lets it go; null when
  // the system gives none.
  static std::shared_ptr<SimBlockFile> Temporary();
  ~SimBlockFile();
  SimBlockFile(const SimBlockFile&) = delete;
  SimBlockFile& operator=(const SimBlockFile&) = delete;

  size_t Count() const;
  bool Read(size_t index, DumpBlock& block);
  // Adds a block after the last one (a temporary file only); false when it could not be written.
  bool Append(const DumpBlock& block);

 private:
  explicit SimBlockFile(std::FILE* temporary) : m_temporary(temporary) {}

  mutable std::mutex m_mutex;
  std::ifstream m_in;
  std::FILE* m_temporary = nullptr;
  size_t m_blocksAt = 0;
  size_t m_count = 0;
};
