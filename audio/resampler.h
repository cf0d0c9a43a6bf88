// A stream from one rate to another through soxr at its high-quality setting, in pieces of any
// size; the output comes through a callback. Equal rates pass the samples through. Mono unless a
// channel count is given: then the samples are interleaved frames, and counts are in frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct soxr;

class Resampler {
 public:
  using Output = std::function<void(const float* samples, size_t n)>;

  Resampler(double inRate, double outRate, Output output, unsigned channels = 1);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Empty when the resampler was made; else soxr's reason.
  const std::string& Error() const { return m_error; }
  bool Process(const float* in, size_t n);
  // The samples still inside the filter; call once after the last Process.
  bool Flush();

 private:
  bool Drain(const float* in, size_t n);

  Output m_output;
  unsigned m_channels;
  soxr* m_soxr = nullptr;
  std::vector<float> m_buffer;
  std::string m_error;
};
