// The ridge-density image, the record's edge share and majority smoothing
// against counts taken pixel by pixel, and the cases whose answers are
// known.
#include <gtest/gtest.h>

#include "extractors/finger/binarisation/BinaryTestImages.h"
#include "finger/binarisation/DensityFactor.h"
#include "finger/binarisation/EdgeShare.h"
#include "finger/binarisation/Majority.h"
#include "finger/binarisation/RidgeDensity.h"

namespace fingertest {
namespace {

// The window is clipped at the image border, so only interior pixels sum nine values. On a binary
// image the sum is 255 times the number of background pixels, from 0 to 2295.
NInt Sum3x3(const TestImage& image, NInt x, NInt y) {
  NInt sum = 0;
  ForWindow(image.Width(), image.Height(), x, y, 1, [&](NInt i, NInt j) { sum += image.At(i, j); });
  return sum;
}

// Leaves out the outermost pixels, whose 3 x 3 neighbourhood is incomplete, and those with
// orientation bit 7 set. The bounds are tested first, so the orientation is read only for interior
// pixels.
bool Counted(const TestImage& binary, const TestImage& orientations, NInt x, NInt y) {
  return x >= 1 && y >= 1 && x + 1 < NInt(binary.Width()) && y + 1 < NInt(binary.Height()) &&
         (orientations.At(x, y) & 128) == 0;
}

// On binary input only the uniform neighbourhoods fail: all ridge sums to 0 and all background to
// 2295. A single differing pixel gives 255 or 2040, both within the limits. Meant for pixels that
// Counted accepts, as a clipped sum would not fit these limits.
bool Edge(const TestImage& binary, NInt x, NInt y) {
  const NInt sum = Sum3x3(binary, x, y);
  return sum > 8 && sum <= 2286;
}

// Recounts the whole window for every pixel, as the slow reference for the running counts.
TestImage DirectDensity(const TestImage& binary, const TestImage& orientations, NInt radius) {
  return MakeImage(binary.Width(), binary.Height(), [&](NInt x, NInt y) {
    NInt n = 0;
    NInt e = 0;
    ForWindow(binary.Width(), binary.Height(), x, y, radius, [&](NInt i, NInt j) {
      if (!Counted(binary, orientations, i, j)) return;
      ++n;
      if (Edge(binary, i, j)) ++e;
    });
    // The order of the integer steps matters, since the share is truncated before it is scaled.
    // With e = 3, n = 4 and a factor of 78, 765 / 4 gives 191 and 191 * 78 / 100 gives 148,
    // whereas one division at the end would give 149. The factor comes from the centre pixel's low
    // seven bits, so an unusable centre still gets a density from its neighbours.
    return n == 0 ? 0 : e * 255 / n * nfe::NfeDensityFactor[orientations.At(x, y) & 127] / 100;
  });
}

TEST(RidgeDensity, RunningCountsEqualDirectCountsForEveryWindowSize) {
  const TestImage orientations = RandomOrientations(37, 26, 0.3, 21);
  // At 0.05 about 63% of the 3 x 3 neighbourhoods hold no ridge (0.95 to the 9th), so edges and
  // non-edges mix; at 0.5 only 2 in 512 are uniform and nearly every counted pixel is an edge.
  for (double ridgeChance : {0.05, 0.5}) {
    const TestImage binary = RandomBinary(37, 26, ridgeChance, 22);
    for (NInt radius : {0, 1, 2, 4, 7, 12, 20, 32}) {
      TestImage g(binary);
      ASSERT_EQ(nfe::NfeRidgeDensity(g.Image(), orientations.Image(), radius), N_OK);
      EXPECT_EQ(g.Pixels(), DirectDensity(binary, orientations, radius).Pixels())
          << "radius " << radius << ", ridge chance " << ridgeChance;
    }
  }
}

TEST(RidgeDensity, WindowsWithoutCountedPixelsGiveZeroAndDiagonalRidgesAreScaled) {
  const TestImage checkerboard = Checkerboard(20, 20);
  TestImage unusable(20, 20, 128 | 32);
  TestImage g(checkerboard);
  ASSERT_EQ(nfe::NfeRidgeDensity(g.Image(), unusable.Image(), 3), N_OK);
  EXPECT_EQ(g.Pixels(), std::vector<NByte>(400, 0));

  // Every counted pixel of a checkerboard is an edge: 255, scaled by the
  // factor of the pixel's own direction.
  for (const auto& [direction, expected] : {std::pair{0, 255}, {64, 255}, {32, 255 * 78 / 100}, {96, 255 * 78 / 100}}) {
    TestImage orientations(20, 20, static_cast<NByte>(direction));
    TestImage density(checkerboard);
    ASSERT_EQ(nfe::NfeRidgeDensity(density.Image(), orientations.Image(), 2), N_OK);
    EXPECT_EQ(density.At(10, 10), expected) << "direction " << direction;
    // The corner itself is not counted, but its clipped window of radius 2 reaches the four
    // counted pixels (1, 1) to (2, 2), all edges.
    EXPECT_EQ(density.At(0, 0), expected) << "border pixels take their share too";
  }
}

TEST(EdgeShare, CountsEdgesAmongUsablePixelsOffTheBorder) {
  const TestImage orientations = RandomOrientations(33, 21, 0.4, 31);
  const TestImage binary = RandomBinary(33, 21, 0.3, 32);
  NInt n = 0;
  NInt e = 0;
  for (NInt y = 0; y < 21; ++y) {
    for (NInt x = 0; x < 33; ++x) {
      if (!Counted(binary, orientations, x, y)) continue;
      ++n;
      e += Edge(binary, x, y) ? 1 : 0;
    }
  }
  NByte g = 0;
  ASSERT_EQ(nfe::NfeEdgeShare(binary.Image(), orientations.Image(), &g), N_OK);
  // One share for the whole image, without the direction factor that the density image applies.
  EXPECT_EQ(g, e * 255 / n);

  const TestImage usable(33, 21, 5);
  ASSERT_EQ(nfe::NfeEdgeShare(Checkerboard(33, 21).Image(), usable.Image(), &g), N_OK);
  EXPECT_EQ(g, 255);
  ASSERT_EQ(nfe::NfeEdgeShare(TestImage(33, 21, 255).Image(), usable.Image(), &g), N_OK);
  EXPECT_EQ(g, 0);
  // 200 has bit 7 set, so no pixel is counted and the share must come out as 0 instead of a
  // division by zero.
  ASSERT_EQ(nfe::NfeEdgeShare(Checkerboard(33, 21).Image(), TestImage(33, 21, 200).Image(), &g), N_OK);
  EXPECT_EQ(g, 0) << "no usable pixel";
}

TEST(Majority3, FollowsTheNeighbourhoodAndClearsTheBorder) {
  const TestImage original = RandomBinary(31, 19, 0.5, 41);
  TestImage image(original);
  ASSERT_EQ(nfe::NfeMajority3(image.Image()), N_OK);
  const TestImage expected = MakeImage(31, 19, [&](NInt x, NInt y) {
    if (x == 0 || y == 0 || x == 30 || y == 18) return 255;
    // 1151 lies between four background pixels (1020) and five (1275), the centre being one of the
    // nine.
    return Sum3x3(original, x, y) > 1151 ? 255 : 0;
  });
  EXPECT_EQ(image.Pixels(), expected.Pixels());

  // A ridge pixel with 5 background neighbours (sum 1275) turns background;
  // a background pixel with 4 (sum 1020) turns ridge.
  for (const auto& [centre, backgroundNeighbours, expectedCentre] : {std::tuple{0, 5, 255}, {255, 3, 0}}) {
    TestImage patch(5, 5, 0);
    patch.At(2, 2) = static_cast<NByte>(centre);
    const std::pair<NInt, NInt> around[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    // The centre votes too, so a background centre with 3 such neighbours makes the 4 that still
    // lose.
    for (NInt i = 0; i < backgroundNeighbours; ++i) patch.At(around[i].first, around[i].second) = 255;
    ASSERT_EQ(nfe::NfeMajority3(patch.Image()), N_OK);
    EXPECT_EQ(patch.At(2, 2), expectedCentre) << "centre " << centre;
  }
}

}  // namespace
}  // namespace fingertest
