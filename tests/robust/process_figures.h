// What a long run measures of its own process: resident memory and open file descriptors.
#pragma once

#include <cstddef>

// Resident set size in bytes, from /proc/self/statm; 0 when it cannot be read.
size_t ResidentBytes();
// Bytes the C library's allocator has handed out and not had back (mallinfo2).
size_t HeapInUseBytes();
