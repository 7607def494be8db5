// The SSE2 orientation and coherence kernel against its scalar twin, bit
// for bit, with both quantisations and several minimum modules, and each
// kernel's orientations without coherences against those with them: on every
// small tensor (where the angle table is read unscaled, the scaling starts
// and the coherence's energy test and scale cut in), and on random and
// extreme means up to the largest a window of gradients gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/orientation/OrientationRows.h"

namespace fingertest {
namespace {

constexpr NInt kLargestTensorMean = 1530 * 1530;

void ExpectTwinsAgree(const std::vector<NInt>& xx, const std::vector<NInt>& yy, const std::vector<NInt>& xy) {
  for (const bool old : {false, true}) {
    for (const NInt minModule : {0, 1, 70, 200}) {
      const nfe::OrientationSettings settings{minModule, old};
      const NULong width = xx.size();
      std::vector<NByte> scalarOrientations(width), scalarCoherences(width);
      std::vector<NByte> sse2Orientations(width), sse2Coherences(width);
      const nfe::TensorMeans means{xx.data(), yy.data(), xy.data()};
      nfe::OrientRowScalar(means, width, settings, scalarOrientations.data(), scalarCoherences.data());
      nfe::OrientRowSse2(means, width, settings, sse2Orientations.data(), sse2Coherences.data());
      // The orientations alone, as the kernels give them without coherences.
      std::vector<NByte> scalarAlone(width), sse2Alone(width);
      nfe::OrientRowScalar(means, width, settings, scalarAlone.data(), nullptr);
      nfe::OrientRowSse2(means, width, settings, sse2Alone.data(), nullptr);
      for (NULong x = 0; x < width; ++x) {
        ASSERT_EQ(scalarOrientations[x], sse2Orientations[x])
            << "orientation of " << xx[x] << ", " << yy[x] << ", " << xy[x] << (old ? ", old" : "");
        ASSERT_EQ(scalarCoherences[x], sse2Coherences[x])
            << "coherence of " << xx[x] << ", " << yy[x] << ", " << xy[x] << ", module " << minModule;
        ASSERT_EQ(scalarAlone[x], scalarOrientations[x]) << "scalar orientation alone at " << x;
        ASSERT_EQ(sse2Alone[x], scalarOrientations[x]) << "SSE2 orientation alone at " << x;
      }
    }
  }
}

TEST(OrientationRows, EverySmallTensorEqualsScalar) {
  std::vector<NInt> xx, yy, xy;
  for (NInt a = 0; a <= 80; a += 1) {
    for (NInt b = 0; b <= 80; b += 1) {
      for (NInt c = -40; c <= 40; c += 1) {
        xx.push_back(a);
        yy.push_back(b);
        xy.push_back(c);
      }
    }
  }
  ExpectTwinsAgree(xx, yy, xy);
}

TEST(OrientationRows, RandomAndExtremeMeansEqualScalar) {
  std::mt19937 random(99);
  std::vector<NInt> xx, yy, xy;
  const NInt extremes[] = {0, 1, 35, 36, 143, 144, 2000, 65024, 65025, kLargestTensorMean - 1, kLargestTensorMean};
  for (const NInt a : extremes) {
    for (const NInt b : extremes) {
      for (const NInt c : extremes) {
        for (const NInt sign : {1, -1}) {
          xx.push_back(a);
          yy.push_back(b);
          xy.push_back(sign * c);
        }
      }
    }
  }
  for (int i = 0; i < 200000; ++i) {
    // Scaled down at random, so that every magnitude is met often.
    const auto draw = [&](NInt most) { return static_cast<NInt>(random() % (most + 1)) >> (random() % 22); };
    xx.push_back(draw(kLargestTensorMean));
    yy.push_back(draw(kLargestTensorMean));
    xy.push_back((random() % 2 == 0 ? 1 : -1) * draw(kLargestTensorMean));
  }
  xx.push_back(7);  // a width that is not a multiple of four
  yy.push_back(9);
  xy.push_back(-3);
  ExpectTwinsAgree(xx, yy, xy);
}

}  // namespace
}  // namespace fingertest
