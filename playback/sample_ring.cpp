/*
 * Moves samples between two threads by two running counts, masked only where the buffer is
 * indexed. Each side stores just its own count, with release after its copy, so the other side's
 * acquire load finds the samples written, or the places read out.
 */
#include "playback/sample_ring.h"

#include <algorithm>

namespace {
// 5 gives 8, so that `count & 7` serves as the remainder.
size_t PowerOfTwoAtLeast(size_t n) {
  size_t p = 1;
  while (p < n)
    p <<= 1;
  return p;
}
}  // namespace

SampleRing::SampleRing(size_t capacity)
    : m_buffer(PowerOfTwoAtLeast(std::max<size_t>(capacity, 2))), m_mask(m_buffer.size() - 1) {}

size_t SampleRing::Free() const {
  // Unsigned subtraction, so still right after a count wraps.
  return Capacity() -
         (m_written.load(std::memory_order_relaxed) - m_read.load(std::memory_order_acquire));
}

size_t SampleRing::Available() const {
  return m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_relaxed);
}

size_t SampleRing::Write(const float* samples, size_t n) {
  const size_t written = m_written.load(std::memory_order_relaxed);
  n = std::min(n, Free());
  for (size_t k = 0; k < n; ++k)
    m_buffer[(written + k) & m_mask] = samples[k];
  m_written.store(written + n, std::memory_order_release);
  return n;
}

size_t SampleRing::Read(float* out, size_t n) noexcept {
  const size_t read = m_read.load(std::memory_order_relaxed);
  n = std::min(n, Available());
  for (size_t k = 0; k < n; ++k)
    out[k] = m_buffer[(read + k) & m_mask];
  m_read.store(read + n, std::memory_order_release);
  return n;
}
