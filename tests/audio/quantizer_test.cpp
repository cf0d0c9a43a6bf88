// The 16-bit quantizer gives the same samples, bit for bit, in every build: the Windows build runs
// this test under wine against the same checksums as the Linux build.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/tpdf_dither.h"

namespace {

// Values at and around every rounding case: ties (x.5 of either sign), the edges of full scale
// and beyond, the smallest steps and a slow ramp across the whole range.
std::vector<float> FixedInput() {
  std::vector<float> in;
  for (int i = -70000; i <= 70000; i += 7)
    in.push_back(static_cast<float>(i) / 65536.0f);  // every half step of a sample, both signs
  for (const float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.99998474f, -1.0000153f, 1e-9f, -1e-9f, 4.0f,
                        -4.0f, 1e30f, -1e30f})
    in.push_back(v);
  uint32_t x = 1;
  for (int i = 0; i < 50000; ++i) {
    x = x * 1664525u + 1013904223u;
    in.push_back(static_cast<float>(static_cast<int32_t>(x)) / 2147483648.0f * 1.01f);
  }
  return in;
}

uint64_t Checksum(const std::vector<int16_t>& samples) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const int16_t s : samples) {
    hash = (hash ^ static_cast<uint16_t>(s)) * 1099511628211ull;
  }
  return hash;
}

TEST(Quantizer16, GivesTheSameSamplesInEveryBuild) {
  struct Case {
    bool dither;
    float gain;
    uint64_t checksum;
    int64_t clipped;
  };
  const Case cases[] = {
      {false, 1.0f, 8034728589473439993ull, 1785},
      {true, 1.0f, 11603713601888727117ull, 1785},
      {true, 0.7071f, 3476018228422938542ull, 4},
      {false, 3.5f, 18239472827928502767ull, 50463},
  };
  const std::vector<float> in = FixedInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dither " << c.dither << ", gain " << c.gain);
    Quantizer16 quantizer(c.dither);
    std::vector<int16_t> out(in.size());
    // In two pieces, as the preparer hands them over: the dither's state runs on.
    const size_t half = in.size() / 2;
    quantizer.Quantize(in.data(), half, c.gain, out.data());
    quantizer.Quantize(in.data() + half, in.size() - half, c.gain, out.data() + half);
    EXPECT_EQ(Checksum(out), c.checksum);
    EXPECT_EQ(quantizer.Clipped(), c.clipped);
  }
}

TEST(Quantizer16, RoundsHalfwayToEvenAndClipsAtFullScale) {
  const float in[] = {0.5f,     1.5f,     2.5f,      -0.5f,     -1.5f, -2.5f,
                      32766.5f, 32767.5f, -32768.5f, -32769.0f, 1e30f, -1e30f};
  const int16_t want[] = {0, 2, 2, 0, -2, -2, 32766, 32767, -32768, -32768, 32767, -32768};
  Quantizer16 quantizer(false);
  int16_t out[std::size(in)];
  quantizer.Quantize(in, std::size(in), 1.0f / 32768.0f, out);
  for (size_t i = 0; i < std::size(in); ++i)
    EXPECT_EQ(out[i], want[i]) << "input " << in[i];
  EXPECT_EQ(quantizer.Clipped(), 4);
}

}  // namespace
