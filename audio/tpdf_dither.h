// Float samples (full scale 1.0) to signed 16-bit ones: optionally with triangular (TPDF) dither
// of +-1 LSB, clipped at full scale with the clipped samples counted.
#pragma once

#include <cstddef>
#include <cstdint>

class Quantizer16 {
 public:
  // `dither` false: samples that are whole 16-bit values pass unchanged (a 16-bit source).
  explicit Quantizer16(bool dither, uint32_t seed = 0x9e3779b9u)
      : m_dither(dither), m_state(seed) {}

  void Quantize(const float* in, size_t n, float gain, int16_t* out);
  int64_t Clipped() const { return m_clipped; }

 private:
  // One uniform value in [0, 1) from a xorshift generator: fast, and the same every run.
  float NextUniform();

  bool m_dither;
  uint32_t m_state;
  int64_t m_clipped = 0;
};
