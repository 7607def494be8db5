#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "extractors/face/ExtractionTestSupport.h"
#include "face/normalise/GeometricNormalisation.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::ImagePtr;
using facetest::MakeGrayImage;
using facetest::PixelsOf;
using facetest::RandomPixels;

using facetest::kNormalisedSide;
constexpr double kDegree = std::numbers::pi / 180;

struct Source {
  NUInt width;
  NUInt height;
  std::vector<uint8_t> pixels;
  ImagePtr image;

  Source(NUInt w, NUInt h, std::vector<uint8_t> p)
      : width(w), height(h), pixels(std::move(p)), image(MakeGrayImage(w, h, pixels)) {}
  int At(long x, long y) const { return pixels[y * width + x]; }
};

std::vector<uint8_t> Normalise(const Source& source, NlePoint first, NlePoint second,
                               double yaw = 0, double pitch = 0) {
  const ImagePtr target =
      MakeGrayImage(kNormalisedSide, kNormalisedSide,
                    std::vector<uint8_t>(kNormalisedSide * kNormalisedSide, 0xCD));
  EXPECT_EQ(NleNormalizeGeometry(&first, &second, source.image.get(), target.get(), yaw, pitch),
            N_OK);
  return PixelsOf(target.get());
}

std::vector<uint8_t> Synthesize(const Source& source, const double (&outputEyes)[4],
                                const double (&inputEyes)[4], double yaw = 0, double pitch = 0,
                                NUInt width = kNormalisedSide, NUInt height = kNormalisedSide) {
  const ImagePtr target = MakeGrayImage(width, height, std::vector<uint8_t>(width * height, 0xCD));
  EXPECT_EQ(NleSynthesizeFace(outputEyes, source.image.get(), inputEyes, target.get(), yaw, pitch,
                              1.5),
            N_OK);
  return PixelsOf(target.get());
}

// Eyes on one row 75 pixels apart: the target is the source shifted so that
// the first eye lands on (37, 37).
TEST(GeometricNormalisation, EyesAtTheTargetDistanceShiftTheSource) {
  std::mt19937 rng(4121);
  const Source source(320, 240, RandomPixels(rng, 320 * 240));
  const auto target = Normalise(source, {100, 120}, {175, 120});
  for (NUInt y = 0; y < kNormalisedSide; ++y) {
    for (NUInt x = 0; x < kNormalisedSide; ++x) {
      ASSERT_EQ(target[y * kNormalisedSide + x], source.At(x + 63, y + 83)) << x << ", " << y;
    }
  }
  EXPECT_EQ(target[37 * kNormalisedSide + 37], source.At(100, 120));
}

// Eyes 150 apart: the target is the source at half scale, each target
// pixel a source pixel; where the source ends the target is 0.
TEST(GeometricNormalisation, EyesTwiceTheTargetDistanceHalveTheSource) {
  std::mt19937 rng(150);
  const Source source(320, 400, RandomPixels(rng, 320 * 400, 1, 255));
  const auto target = Normalise(source, {50, 100}, {200, 100});
  for (NUInt y = 0; y < kNormalisedSide; ++y) {
    for (NUInt x = 0; x < kNormalisedSide; ++x) {
      const long u = 2L * x - 24, v = 2L * y + 26;
      const int expected = u >= 0 ? source.At(u, v) : 0;
      ASSERT_EQ(target[y * kNormalisedSide + x], expected) << x << ", " << y;
    }
  }
}

// A source whose eye line rises by 45 degrees inside a bright band: the
// target shows the band along row 37.
TEST(GeometricNormalisation, ARisingEyeLineBecomesHorizontal) {
  std::vector<uint8_t> pixels(300 * 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      // Distance from the line through (100, 200) and (153, 147).
      const double across = ((x - 100) + (y - 200)) / std::sqrt(2.0);
      pixels[y * 300 + x] = std::fabs(across) <= 4 ? 200 : 50;
    }
  }
  const Source source(300, 300, pixels);
  const auto target = Normalise(source, {100, 200}, {153, 147});
  for (NUInt x = 37; x <= 112; ++x) {
    EXPECT_EQ(target[37 * kNormalisedSide + x], 200) << x;
    EXPECT_EQ(target[38 * kNormalisedSide + x], 200) << x;
    EXPECT_EQ(target[27 * kNormalisedSide + x], 50) << x;
    EXPECT_EQ(target[47 * kNormalisedSide + x], 50) << x;
  }
}

// In every pose variant of the extractor the eye centres land on (37, 37)
// and (112, 37): each source eye sits in a flat 3 x 3 patch in noise, so
// the sample reads the patch's level only when it lies within a pixel of
// the eye.
TEST(GeometricNormalisation, EveryPoseVariantKeepsTheEyesInPlace) {
  std::mt19937 rng(9);
  std::vector<uint8_t> pixels = RandomPixels(rng, 400 * 400, 0, 150);
  const NlePoint first{170, 210}, second{243, 190};
  for (const auto& [eye, level] : {std::pair{first, 201}, std::pair{second, 222}}) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) pixels[(eye.Y + dy) * 400 + eye.X + dx] = level;
    }
  }
  const Source source(400, 400, pixels);
  const double a = 15 * kDegree;
  const double variants[9][2] = {{0, 0},  {a, 0},  {0, a},   {-a, 0}, {0, -a},
                                 {a, a},  {-a, -a}, {-a, a}, {a, -a}};
  for (const auto& [yaw, pitch] : variants) {
    SCOPED_TRACE(testing::Message() << "yaw " << yaw << ", pitch " << pitch);
    const auto target = Normalise(source, first, second, yaw, pitch);
    EXPECT_EQ(target[37 * kNormalisedSide + 37], 201);
    EXPECT_EQ(target[37 * kNormalisedSide + 112], 222);
  }
}

// A target position turns to the back of the cylinder when
// -sin(yaw) dx + cos(yaw) z < 0, z = sqrt(R^2 - dx^2), that is past
// R cos(yaw) on the side the face turns away to. Over a white source large
// enough for every visible position, exactly those pixels are 0.
TEST(GeometricNormalisation, PositionsTurnedToTheBackOfTheCylinderAreBlank) {
  const Source source(1000, 1000, std::vector<uint8_t>(1000 * 1000, 255));
  const double radius = 75 * 1.5, axis = 74.5;
  for (const double degrees : {15.0, -15.0, 80.0, -80.0}) {
    SCOPED_TRACE(degrees);
    const double yaw = degrees * kDegree;
    const auto target = Normalise(source, {400, 300}, {475, 300}, yaw);
    for (NUInt y = 0; y < kNormalisedSide; ++y) {
      for (NUInt x = 0; x < kNormalisedSide; ++x) {
        const double dx = x - axis;
        const bool back = -std::sin(yaw) * dx + std::cos(yaw) * std::sqrt(radius * radius - dx * dx) < 0;
        ASSERT_EQ(target[y * kNormalisedSide + x], back ? 0 : 255) << x << ", " << y;
      }
    }
  }
  // At 15 degrees the back begins at dx = 108.7: nothing of the frame.
  EXPECT_GT(radius * std::cos(15 * kDegree), kNormalisedSide - 1 - axis);
  // At 90 degrees every pixel right of the axis has turned away.
  const auto turned = Normalise(source, {400, 300}, {475, 300}, 90 * kDegree);
  for (NUInt y = 0; y < kNormalisedSide; ++y) {
    for (NUInt x = 75; x < kNormalisedSide; ++x)
      ASSERT_EQ(turned[y * kNormalisedSide + x], 0) << x << ", " << y;
  }
}

// Samples need all four neighbours inside the source: a position between
// -1 and 0 reads 0 although its right neighbours lie inside.
TEST(GeometricNormalisation, PositionsJustLeftOfTheSourceAreZero) {
  const Source source(200, 200, std::vector<uint8_t>(200 * 200, 255));
  const auto target = Synthesize(source, {37, 37, 112, 37}, {36.5, 50, 111.5, 50});
  for (NUInt y = 0; y < kNormalisedSide; ++y) {
    EXPECT_EQ(target[y * kNormalisedSide + 0], 0) << y;
    EXPECT_EQ(target[y * kNormalisedSide + 1], 255) << y;
  }
}

// Both source eyes on one point: the scale is 0 and every pixel reads the
// source at that point.
TEST(GeometricNormalisation, CoincidentSourceEyesFillTheTargetWithOneValue) {
  std::mt19937 rng(0);
  const Source source(100, 100, RandomPixels(rng, 100 * 100));
  EXPECT_EQ(Normalise(source, {50, 60}, {50, 60}),
            std::vector<uint8_t>(kNormalisedSide * kNormalisedSide, source.At(50, 60)));
  // Coincident target eyes leave no cylinder to draw on; nothing is read.
  const auto empty = Synthesize(source, {40, 40, 40, 40}, {10, 10, 60, 10}, 0, 0, 9, 9);
  EXPECT_EQ(empty, std::vector<uint8_t>(81, 0));
}

// Any target size: the warp fills every pixel it is given.
TEST(GeometricNormalisation, FillsTargetsOfAnySize) {
  const Source source(60, 60, std::vector<uint8_t>(60 * 60, 9));
  const auto target = Synthesize(source, {2, 2, 8, 2}, {20, 30, 32, 30}, 0, 0, 11, 7);
  EXPECT_EQ(target, std::vector<uint8_t>(77, 9));
}

TEST(GeometricNormalisation, RefusesBadArguments) {
  const Source source(4, 4, std::vector<uint8_t>(16));
  const ImagePtr target = MakeGrayImage(4, 4, std::vector<uint8_t>(16));
  HNImage rgb = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 4, 4, 0, 0, 0, &rgb), N_OK);
  const ImagePtr rgbOwner(rgb);
  const double eyes[4] = {0, 0, 1, 0};
  const NlePoint point{0, 0};
  const HNImage src = source.image.get(), dst = target.get();

  facetest::ExpectRefusals({
      {"normalise: null image",
       [&] { return NleNormalizeGeometry(&point, &point, nullptr, nullptr, 0, 0); },
       N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"normalise: null first",
       [&] { return NleNormalizeGeometry(nullptr, nullptr, src, nullptr, 0, 0); },
       N_E_ARGUMENT_NULL, u"pFirst is NULL", u"pFirst"},
      {"normalise: null second",
       [&] { return NleNormalizeGeometry(&point, nullptr, src, nullptr, 0, 0); },
       N_E_ARGUMENT_NULL, u"pSecond is NULL", u"pSecond"},
      {"normalise: null target",
       [&] { return NleNormalizeGeometry(&point, &point, src, nullptr, 0, 0); },
       N_E_ARGUMENT_NULL, u"pSynthesized is NULL", u"pSynthesized"},
      {"normalise: colour target", [&] { return NleNormalizeGeometry(&point, &point, src, rgb, 0, 0); },
       N_E_ARGUMENT, u"pSynthesized is invalid", u"pSynthesized"},
      {"synthesize: null image",
       [&] { return NleSynthesizeFace(nullptr, nullptr, nullptr, nullptr, 0, 0, 0); },
       N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"synthesize: null input eyes",
       [&] { return NleSynthesizeFace(nullptr, src, nullptr, nullptr, 0, 0, 0); },
       N_E_ARGUMENT_NULL, u"pInputEyes is NULL", u"pInputEyes"},
      {"synthesize: null output eyes",
       [&] { return NleSynthesizeFace(nullptr, src, eyes, nullptr, 0, 0, 0); }, N_E_ARGUMENT_NULL,
       u"pOutputEyes is NULL", u"pOutputEyes"},
      {"synthesize: null target", [&] { return NleSynthesizeFace(eyes, src, eyes, nullptr, 0, 0, 0); },
       N_E_ARGUMENT_NULL, u"pSynthesized is NULL", u"pSynthesized"},
      {"synthesize: radius 0.49", [&] { return NleSynthesizeFace(eyes, src, eyes, dst, 0, 0, 0.49); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"radiusCoef is out of range", u"radiusCoef"},
      {"synthesize: radius NaN",
       [&] { return NleSynthesizeFace(eyes, src, eyes, dst, 0, 0, std::nan("")); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"radiusCoef is out of range", u"radiusCoef"},
      {"synthesize: colour source", [&] { return NleSynthesizeFace(eyes, rgb, eyes, dst, 0, 0, 0.5); },
       N_E_ARGUMENT, u"pImage is invalid", u"pImage"},
  });
  EXPECT_EQ(NleSynthesizeFace(eyes, src, eyes, dst, 0, 0, 0.5), N_OK);
}

}  // namespace
