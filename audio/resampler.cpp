/*
 * Feeds samples through soxr and hands each piece of output to the callback before the next is
 * made, since m_buffer is reused. Without a soxr handle, an empty m_error means equal rates and a
 * plain pass-through, and a set one means that creation failed.
 */
#include "audio/resampler.h"

#include <soxr.h>

namespace {
constexpr size_t kOutputPiece = 8192;
}

Resampler::Resampler(double inRate, double outRate, Output output, unsigned channels)
    : m_output(std::move(output)), m_channels(channels) {
  if (inRate == outRate)
    return;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  soxr_error_t error = nullptr;
  m_soxr = soxr_create(inRate, outRate, channels, &error, &io, &quality, nullptr);
  if (error) {
    m_error = error;
    m_soxr = nullptr;
    return;
  }
  m_buffer.resize(kOutputPiece * channels);
}

Resampler::~Resampler() {
  if (m_soxr)
    soxr_delete(m_soxr);
}

bool Resampler::Drain(const float* in, size_t n) {
  // soxr takes what fits its output piece each call; with no input it flushes.
  size_t taken = 0;
  for (;;) {
    size_t inDone = 0;
    size_t outDone = 0;
    const float* rest = in ? in + taken * m_channels : nullptr;
    const soxr_error_t error = soxr_process(m_soxr, rest, in ? n - taken : 0, &inDone,
                                            m_buffer.data(), kOutputPiece, &outDone);
    if (error) {
      m_error = error;
      return false;
    }
    taken += inDone;
    if (outDone > 0)
      m_output(m_buffer.data(), outDone);
    // With input, a full output piece may mean that more is waiting, so after 8192 frames out
    // another round follows even when all input is taken. A round that neither takes nor gives
    // anything also ends it. When flushing, only an empty piece does.
    if (in ? (taken >= n && outDone < kOutputPiece) || (inDone == 0 && outDone == 0) : outDone == 0)
      return true;
  }
}

bool Resampler::Process(const float* in, size_t n) {
  if (!m_soxr) {
    if (m_error.empty() && n > 0)
      m_output(in, n);
    return m_error.empty();
  }
  return n == 0 || Drain(in, n);
}

bool Resampler::Flush() {
  if (!m_soxr)
    return m_error.empty();
  return Drain(nullptr, 0);
}
