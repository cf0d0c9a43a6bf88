// A lock-free ring of samples between one writer (the decoding thread) and one reader (the audio
// callback): no lock, no allocation and no system call on either side once it is made.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

class SampleRing {
 public:
  // Room for at least `capacity` samples (rounded up to a power of two).
  explicit SampleRing(size_t capacity);
  SampleRing(const SampleRing&) = delete;
  SampleRing& operator=(const SampleRing&) = delete;

  // Writer side: how many samples fit now, and writes up to `n` of them; returns how many.
  size_t Free() const;
  size_t Write(const float* samples, size_t n);
  // Reader side: how many samples wait, and reads up to `n`; returns how many.
  size_t Available() const;
  size_t Read(float* out, size_t n) noexcept;
  size_t Capacity() const { return m_mask + 1; }

 private:
  std::vector<float> m_buffer;
  size_t m_mask;
  // Counts that only grow; their difference is what waits. Each on a line of its own, so that
  // the two threads do not bounce one cache line between them.
  alignas(64) std::atomic<size_t> m_written{0};
  alignas(64) std::atomic<size_t> m_read{0};
};
