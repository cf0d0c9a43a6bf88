#include "audio/tpdf_dither.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#else
#include <cmath>
#endif

namespace {
// libsndfile reads a 16-bit sample v as v / 32768; this puts it back.
constexpr float kFullScale = 32768.0f;

// Nearest, halfway cases to even, in the processor's default rounding mode. mingw-w64's
// nearbyintf goes through slow x87 code that dominated a Windows resample; the SSE conversion
// gives the same integers on every x86-64 build. `v` is within 16 bits by then, far inside what
// the conversion takes.
int RoundToInt(float v) {
#if defined(__SSE2__) || defined(_M_X64)
  return _mm_cvtss_si32(_mm_set_ss(v));
#else
  return static_cast<int>(std::nearbyint(v));
#endif
}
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
    // Clipped before rounding: the bounds are whole numbers, so this is the same as after.
    v = v > 32767.0f ? 32767.0f : v < -32768.0f ? -32768.0f : v;
    out[i] = static_cast<int16_t>(RoundToInt(v));
  }
}
