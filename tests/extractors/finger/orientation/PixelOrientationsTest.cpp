/*
 * Tests the pixel orientation field against a slow reference and against patterns with known
 * answers. FieldOf runs the stage, which takes the image and returns the coherences in the same
 * buffer, while DirectField recomputes the gradients and sums every window anew. The reference
 * also ends in nfe::OrientationOf, so comparing the two checks the tensors behind it; the fixed
 * values of KnownFields check the orientations themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "extractors/finger/TestImages.h"
#include "finger/orientation/PixelOrientations.h"

namespace fingertest {
namespace {

constexpr nfe::OrientationSettings kDefaultPixelSettings{1, false};

struct PixelField {
  TestImage orientations;
  TestImage coherences;
};

PixelField FieldOf(const TestImage& image, NInt radius, nfe::OrientationSettings settings = kDefaultPixelSettings) {
  // The coherence image starts as a copy of the input, which the stage overwrites; the caller's
  // image stays intact.
  PixelField field{TestImage(image.Width(), image.Height()), TestImage(image)};
  // EXPECT_EQ, because gtest's ASSERT macros return without a value and so cannot stand in a
  // function that returns the field.
  EXPECT_EQ(nfe::NfePixelOrientations(field.coherences.Image(), field.orientations.Image(), radius,
                                      settings),
            N_OK);
  return field;
}

// The tensor summed pixel by pixel over the zero-padded window.
PixelField DirectField(const TestImage& image, NInt radius, nfe::OrientationSettings settings) {
  const NInt width = static_cast<NInt>(image.Width());
  const NInt height = static_cast<NInt>(image.Height());
  // Border pixels lack a full 3 x 3 neighbourhood and keep a zero tensor.
  std::vector<nfe::Tensor> gradients(static_cast<std::size_t>(width * height), nfe::Tensor{});
  for (NInt y = 1; y + 1 < height; ++y) {
    for (NInt x = 1; x + 1 < width; ++x) {
      const auto at = [&](NInt i, NInt j) { return NInt{image.At(i, j)}; };
      // Weights 1, 4, 1 on either side bound each gradient by 6 * 255 = 1530.
      const NLong gx = 4 * (at(x + 1, y) - at(x - 1, y)) + at(x + 1, y - 1) + at(x + 1, y + 1) -
                       at(x - 1, y - 1) - at(x - 1, y + 1);
      const NLong gy = 4 * (at(x, y + 1) - at(x, y - 1)) + at(x - 1, y + 1) + at(x + 1, y + 1) -
                       at(x - 1, y - 1) - at(x + 1, y - 1);
      gradients[y * width + x] = {gx * gx, gy * gy, gx * gy};
    }
  }
  PixelField field{TestImage(image.Width(), image.Height()),
                   TestImage(image.Width(), image.Height())};
  // The full window area, even where the window is cut, so that pixels outside the image count as
  // zeros.
  const NLong area = NLong{2 * radius + 1} * (2 * radius + 1);
  for (NInt y = 0; y < height; ++y) {
    for (NInt x = 0; x < width; ++x) {
      nfe::Tensor sum{};
      for (NInt j = std::max(0, y - radius); j <= std::min(height - 1, y + radius); ++j) {
        for (NInt i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i) sum += gradients[j * width + i];
      }
      // Division truncates towards zero after half the area is added, so xy, which can be
      // negative, rounds unevenly: with area 9, a sum of 5 gives 9 / 9 = 1, but -12 gives -8 / 9 =
      // 0.
      const nfe::Tensor mean{(sum.xx + area / 2) / area, (sum.yy + area / 2) / area,
                             (sum.xy + area / 2) / area};
      const nfe::LocalOrientation local =
          nfe::OrientationOf(mean, settings, nfe::NfeFingerLookups());
      field.orientations.At(x, y) = local.orientation;
      field.coherences.At(x, y) = local.coherence;
    }
  }
  return field;
}

TEST(PixelOrientations, RunningTensorSumsEqualDirectSumsForEveryWindowSize) {
  // Smooth ridges with noise, so that orientations and coherences vary.
  const TestImage ridges = Stripes(38, 27, 2, 1, 7.0);
  const TestImage noise = RandomImage(38, 27, 17);
  const TestImage image =
      MakeImage(38, 27, [&](NInt x, NInt y) { return (ridges.At(x, y) * 3 + noise.At(x, y)) / 4; });
  for (const nfe::OrientationSettings settings : {kDefaultPixelSettings, nfe::OrientationSettings{3, true}}) {
    // The largest window, 65 pixels across, exceeds the 38 x 27 image in both directions.
    for (NInt radius = 0; radius <= 32; ++radius) {
      const PixelField field = FieldOf(image, radius, settings);
      const PixelField expected = DirectField(image, radius, settings);
      EXPECT_EQ(field.orientations.Pixels(), expected.orientations.Pixels()) << "radius " << radius;
      EXPECT_EQ(field.coherences.Pixels(), expected.coherences.Pixels()) << "radius " << radius;
      // The orientations alone, without a coherence image.
      TestImage source(image), alone(image.Width(), image.Height());
      // A null coherence image asks for orientations only, which must not change them.
      EXPECT_EQ(nfe::NfePixelOrientations(source.Image(), alone.Image(), nfe::RowImage{0, 0, nullptr}, radius,
                                          settings),
                N_OK);
      EXPECT_EQ(alone.Pixels(), expected.orientations.Pixels()) << "radius " << radius;
    }
  }
}

// Columns of the largest gradients (|gx| = 1530) down an image taller than
// the most rows a 32-bit tensor column sum holds: windows on either side of
// that limit, whose column sums come near 2^31 or take 64 bits, against
// the direct sums.
TEST(PixelOrientations, TallWindowsOfTheLargestGradientsEqualDirectSums) {
  // Noise in the first and last rows only, so that the column sums of one
  // row more than the limit would still pass 2^31.
  const TestImage noise = RandomImage(12, 940, 23);
  const TestImage image = MakeImage(12, 940, [&](NInt x, NInt y) {
    // Rows 11 to 928 have neighbours free of noise, so 918 successive gradients of an interior
    // column reach 1530.
    const NInt jitter = y < 10 || y >= 930 ? noise.At(x, y) % 64 : 0;
    return (x / 2) % 2 == 0 ? jitter : 255 - jitter;
  });
  // Radius 458 spans 917 rows, and 917 * 2340900 = 2146605300 still fits a signed 32-bit sum;
  // radius 459 spans 919, which can pass 2^31 = 2147483648.
  for (const NInt radius : {458, 459}) {
    const PixelField field = FieldOf(image, radius);
    const PixelField expected = DirectField(image, radius, kDefaultPixelSettings);
    EXPECT_EQ(field.orientations.Pixels(), expected.orientations.Pixels()) << "radius " << radius;
    EXPECT_EQ(field.coherences.Pixels(), expected.coherences.Pixels()) << "radius " << radius;
  }
}

TEST(PixelOrientations, KnownFields) {
  struct Case {
    const char* name;
    TestImage image;
    NInt minModule;
    NByte orientation;
    NByte coherence;  // 0: none; 1: some; 255: full
  };
  const auto saturated = [](NInt x, NInt) { return (x / 2) % 2 == 0 ? 0 : 255; };
  // A uniform image gives a zero tensor, expected to read as 32. The two cases of vertical stripes
  // differ in minimum module alone: 255 takes away the coherence but leaves the orientation at 64.
  const Case cases[] = {
      {"uniform", TestImage(30, 30, 77), 0, 32, 0},
      {"vertical ridges", Stripes(30, 30, 1, 0, 8.0), 1, 64, 1},
      {"horizontal ridges", Stripes(30, 30, 0, 1, 8.0), 1, 0, 1},
      {"below the minimum module", Stripes(30, 30, 1, 0, 8.0), 255, 64, 0},
      {"saturated", MakeImage(30, 30, saturated), 1, 64, 255},
  };
  for (const Case& c : cases) {
    const PixelField field = FieldOf(c.image, 4, {c.minModule, false});
    // Away from the border, where the window holds only interior gradients.
    for (NUInt y = 6; y < 24; ++y) {
      // With radius 4, positions 6 to 23 read gradients 2 to 27, clear of the zero ones at 0 and
      // 29.
      for (NUInt x = 6; x < 24; ++x) {
        ASSERT_EQ(field.orientations.At(x, y), c.orientation) << c.name << " at " << x << "," << y;
        if (c.coherence == 1) {
          ASSERT_GT(field.coherences.At(x, y), 200) << c.name;
        } else {
          ASSERT_EQ(field.coherences.At(x, y), c.coherence) << c.name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
