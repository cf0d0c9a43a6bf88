#include "audio/tpdf_dither.h"

#include <cmath>

namespace {
// libsndfile reads a 16-bit sample v as v / 32768; this puts it back.
constexpr float kFullScale = 32768.0f;
}  // namespace

float Quantizer16::NextUniform() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return static_cast<float>(m_state >> 8) * (1.0f / 16777216.0f);
}

void Quantizer16::Quantize(const float* in, size_t n, float gain, int16_t* out) {
  for (size_t i = 0; i < n; ++i) {
    float v = in[i] * gain * kFullScale;
    // Only what lies beyond full scale before the dither counts as clipped.
    if (v >= 32767.5f || v < -32768.5f)
      ++m_clipped;
    if (m_dither)
      v += NextUniform() - NextUniform();  // triangular, -1 .. +1 LSB
    v = std::nearbyint(v);
    out[i] = static_cast<int16_t>(v > 32767.0f ? 32767.0f : v < -32768.0f ? -32768.0f : v);
  }
}
