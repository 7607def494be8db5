// The SSE2 kernel that turns reconstructed samples into pixels against its
// scalar twin, bit for bit, on the values where rounding and holding to a
// byte decide (ties, the ends of the range, zeros of both signs, infinities
// and NaN) and on a sweep of ordinary values, under a few normalisations;
// and in place over the samples, as the decoder runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "formats/wsq/WsqPixels.h"

namespace {

using nraster::WsqNormalisation;

std::vector<float> Samples() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<float> samples = {std::nanf(""), -kInf, kInf, -0.0f, 0.0f, -1e30f, 1e30f};
  // Around every rounding edge from below 0 to above 255 with the identity
  // normalisation, and their neighbours one float apart.
  for (int edge = -2; edge <= 257; ++edge) {
    const float tie = static_cast<float>(edge) - 0.5f;
    samples.push_back(tie);
    samples.push_back(std::nextafter(tie, -kInf));
    samples.push_back(std::nextafter(tie, kInf));
  }
  for (int i = -3000; i <= 3000; ++i) samples.push_back(static_cast<float>(i) * 0.1234f);
  return samples;
}

TEST(WsqPixelsTest, TheSse2KernelGivesTheScalarTwinsBytes) {
  const std::vector<float> samples = Samples();
  for (const WsqNormalisation& normalisation :
       {WsqNormalisation{0.0f, 1.0f}, WsqNormalisation{127.5f, 1.7f},
        WsqNormalisation{201.25f, 0.01f}, WsqNormalisation{-3.0f, -2.5f}}) {
    SCOPED_TRACE(testing::Message()
                 << "shift " << normalisation.shift << ", scale " << normalisation.scale);
    std::vector<NByte> scalar(samples.size());
    std::vector<NByte> sse2(samples.size());
    nraster::WsqSamplesToPixelsScalar(normalisation, samples.data(), scalar.data(), samples.size());
    nraster::WsqSamplesToPixelsSse2(normalisation, samples.data(), sse2.data(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ASSERT_EQ(sse2[i], scalar[i]) << "sample " << samples[i];
    }
  }
  const WsqNormalisation identity{0.0f, 1.0f};
  EXPECT_EQ(nraster::WsqPixelOf(identity, std::nanf("")), 0);
  EXPECT_EQ(nraster::WsqPixelOf(identity, 254.5f), 255);
  EXPECT_EQ(nraster::WsqPixelOf(identity, 254.49f), 254);
  EXPECT_EQ(nraster::WsqPixelOf(identity, -0.5f), 0);
}

TEST(WsqPixelsTest, PixelsWrittenOverTheirOwnSamplesAreThoseWrittenApart) {
  const std::vector<float> samples = Samples();
  const WsqNormalisation normalisation{127.5f, 1.7f};
  std::vector<NByte> apart(samples.size());
  nraster::WsqSamplesToPixelsScalar(normalisation, samples.data(), apart.data(), samples.size());
  for (const auto kernel : {nraster::WsqSamplesToPixelsScalar, nraster::WsqSamplesToPixelsSse2}) {
    std::vector<float> block = samples;
    auto* pixels = reinterpret_cast<NByte*>(block.data());
    kernel(normalisation, block.data(), pixels, block.size());
    EXPECT_EQ(std::memcmp(pixels, apart.data(), apart.size()), 0);
  }
}

}  // namespace
