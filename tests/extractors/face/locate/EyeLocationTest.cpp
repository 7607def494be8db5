// Default eyes and the eye search: discs drawn near the default eyes are
// confirmed only when the refined eye line keeps close to the default one.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "extractors/face/EyeTestSupport.h"
#include "face/locate/EyeLocation.h"

namespace {

using facetest::DrawImage;
using facetest::ImagePtr;

auto Fields(const NlePoint& p) { return std::make_tuple(p.X, p.Y); }

TEST(DefaultEyes, AQuarterOfTheBoxEitherSideOfItsCentreAndAboveItTurnedWithTheRoll) {
  struct Case {
    NleFace face;
    NShort roll;
    NlePoint first;
    NlePoint second;
  };
  const Case cases[] = {
      {{0, 0, 100, 100, 0, 0, 0, 0.0}, 0, {25, 25}, {75, 25}},
      {{0, 0, 100, 100, 0, 0, 0, 0.0}, 30, {41, 16}, {84, 41}},
      {{0, 0, 100, 100, 0, 0, 0, 0.0}, 180, {75, 75}, {25, 75}},
      {{0, 0, 100, 100, 0, 0, 0, 0.0}, -90, {25, 75}, {25, 25}},
      // Only the roll argument counts, not the face's own.
      {{0, 0, 100, 100, 0, 0, 45, 0.0}, 0, {25, 25}, {75, 25}},
      // Halves round away from zero on both sides of it.
      {{-11, -3, 2, 2, 0, 0, 0, 0.0}, 0, {-11, -3}, {-10, -3}},
      {{4, 7, 6, 2, 0, 0, 0, 0.0}, 0, {6, 8}, {9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box at " << c.face.X << ", " << c.face.Y << ", roll "
                                    << c.roll);
    NlePoint first{-1, -1}, second{-1, -1};
    NleDefaultEyes(&c.face, c.roll, &first, &second);
    EXPECT_EQ(Fields(first), Fields(c.first));
    EXPECT_EQ(Fields(second), Fields(c.second));
  }
}

// A 168-pixel box, whose default eyes are 84 pixels apart, so that the eye
// search works on the image as it is.
constexpr NleFace kBox = {66, 58, 168, 168, 0, 0, 0, 0.0};
constexpr NlePoint kFirstDefault = {108, 100};
constexpr NlePoint kSecondDefault = {192, 100};

// Dark discs of radius 7 (11 pixels of the observation patch) on a light
// background.
ImagePtr DrawEyes(double x1, double y1, double x2, double y2) {
  return DrawImage(300, 260, [&](NUInt x, NUInt y) {
    const bool dark = std::hypot(x - x1, y - y1) <= 7.0 || std::hypot(x - x2, y - y2) <= 7.0;
    return dark ? 40 : 190;
  });
}

struct Located {
  NlePoint first{-1, -1};
  NlePoint second{-1, -1};
  double firstConfidence = -1.0;
  double secondConfidence = -1.0;
};

Located Locate(HNImage hImage, const NleFace& face, NShort roll, const NleEyesParams& params) {
  Located found;
  EXPECT_EQ(NleLocateEyes(&face, hImage, roll, &params, &found.first, &found.second,
                          &found.firstConfidence, &found.secondConfidence),
            N_OK);
  return found;
}

TEST(EyeSearch, ConfirmsDiscsNearTheDefaultEyesThatKeepTheEyeLine) {
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const NleEyesParams defaults = facetest::EyesOf(extractor);
  const auto with = [&](std::function<void(NleEyesParams&)> change) {
    NleEyesParams params = defaults;
    change(params);
    return params;
  };
  struct Case {
    const char* name;
    ImagePtr image;
    NleEyesParams params;
    bool confirmed;
  };
  Case cases[] = {
      {"discs beside the default eyes", DrawEyes(111, 102, 189, 99), defaults, true},
      {"without the search", DrawEyes(111, 102, 189, 99),
       with([](NleEyesParams& p) { p.UseRadialSymmetry = 0; }), false},
      {"votes not above the threshold", DrawEyes(111, 102, 189, 99),
       with([](NleEyesParams& p) { p.RsvThreshold = INT_MAX; }), false},
      {"a patch without contrast", DrawImage(300, 260, [](NUInt, NUInt) { return 128; }), defaults,
       false},
      {"no patch to observe", DrawEyes(111, 102, 189, 99),
       with([](NleEyesParams& p) { p.ObserveY = 0; }), false},
      // The line to the second disc, 8 pixels lower, turns by about 0.095.
      {"a turned eye line", DrawEyes(108, 100, 192, 108), defaults, true},
      {"a turned eye line beyond the threshold", DrawEyes(108, 100, 192, 108),
       with([](NleEyesParams& p) { p.RsaThreshold = 0.08f; }), false},
      // Both discs 8 pixels right: the midpoint moves by about 0.095 eye
      // distances.
      {"a shifted midpoint", DrawEyes(116, 100, 200, 100), defaults, true},
      {"a shifted midpoint beyond the threshold", DrawEyes(116, 100, 200, 100),
       with([](NleEyesParams& p) { p.RscThreshold = 0.08f; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Located found = Locate(c.image.get(), kBox, 0, c.params);
    const double confidence = c.confirmed ? 50.0 : 25.0;
    EXPECT_EQ(found.firstConfidence, confidence);
    EXPECT_EQ(found.secondConfidence, confidence);
    if (!c.confirmed) {
      EXPECT_EQ(Fields(found.first), Fields(kFirstDefault));
      EXPECT_EQ(Fields(found.second), Fields(kSecondDefault));
    }
  }
}

TEST(EyeSearch, ConfirmedEyesLieOnTheDiscCentres) {
  struct Case {
    NlePoint first;
    NlePoint second;
  };
  const Case cases[] = {{{111, 102}, {189, 99}}, {{105, 98}, {194, 103}}, {{108, 100}, {192, 108}}};
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  for (const Case& c : cases) {
    const ImagePtr image = DrawEyes(c.first.X, c.first.Y, c.second.X, c.second.Y);
    const Located found = Locate(image.get(), kBox, 0, facetest::EyesOf(extractor));
    EXPECT_EQ(found.firstConfidence, 50.0);
    EXPECT_NEAR(found.first.X, c.first.X, 1);
    EXPECT_NEAR(found.first.Y, c.first.Y, 1);
    EXPECT_NEAR(found.second.X, c.second.X, 1);
    EXPECT_NEAR(found.second.Y, c.second.Y, 1);
  }
}

// Upside down, the default eye line points along -x, where atan2 jumps from
// pi to -pi: a refined line a little above it differs from the default line
// by a small turn, not by nearly 2 pi.
TEST(EyeSearch, AnUpsideDownEyeLineIsComparedAcrossTheJumpOfItsAngle) {
  // The first eye of a face turned by 180 degrees is at the right.
  const NleFace box = {66, 58, 168, 168, 0, 0, 180, 0.0};
  NlePoint first{}, second{};
  NleDefaultEyes(&box, 180, &first, &second);
  ASSERT_EQ(Fields(first), std::make_tuple(192, 184));
  ASSERT_EQ(Fields(second), std::make_tuple(108, 184));
  const ImagePtr image = DrawEyes(192, 184, 108, 180);
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const Located found = Locate(image.get(), box, 180, facetest::EyesOf(extractor));
  EXPECT_EQ(found.firstConfidence, 50.0);
  EXPECT_NEAR(found.second.Y, 180, 1);
}

// Eyes one pixel apart ask for the image 84 times larger, which for this
// image would be 168000 pixels square: the enlargement is read in place.
TEST(EyeSearch, EyesOfATinyBoxInALargeImageNeedNoEnlargedCopy) {
  const ImagePtr image = DrawImage(2000, 2000, [](NUInt, NUInt) { return 150; });
  const NleFace box = {1000, 1000, 2, 2, 0, 0, 0, 0.0};
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const Located found = Locate(image.get(), box, 0, facetest::EyesOf(extractor));
  EXPECT_EQ(Fields(found.first), std::make_tuple(1001, 1001));
  EXPECT_EQ(Fields(found.second), std::make_tuple(1002, 1001));
}

TEST(EyeSearch, BoxesWithoutAreaAndMissingArgumentsAreRefused) {
  const ImagePtr image = DrawEyes(111, 102, 189, 99);
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const NleEyesParams params = facetest::EyesOf(extractor);
  NlePoint first{}, second{};
  double c1 = 0, c2 = 0;
  const auto locate = [&](const NleFace& face) {
    return NleLocateEyes(&face, image.get(), 0, &params, &first, &second, &c1, &c2);
  };
  facetest::ExpectRefusals({
      {"width 0", [&] { return locate({66, 58, 0, 168, 0, 0, 0, 0.0}); }, -10, u"pFace is invalid",
       u"pFace"},
      {"negative height", [&] { return locate({66, 58, 168, -1, 0, 0, 0, 0.0}); }, -10,
       u"pFace is invalid", u"pFace"},
      {"no image",
       [&] { return NleLocateEyes(&kBox, nullptr, 0, &params, &first, &second, &c1, &c2); }, -11,
       u"pImage is NULL", u"pImage"},
      {"no settings",
       [&] { return NleLocateEyes(&kBox, image.get(), 0, nullptr, &first, &second, &c1, &c2); },
       -11, u"pEyesParams is NULL", u"pEyesParams"},
  });
}

}  // namespace
