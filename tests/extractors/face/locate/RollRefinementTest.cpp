// Roll refinement: the turn that makes the face region mirror-symmetric, on
// a drawn symmetric pattern and on real faces turned by known angles.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "extractors/face/EyeTestSupport.h"
#include "face/locate/EyeLocation.h"

namespace {

using facetest::ImagePtr;

struct Refined {
  NShort yaw = -1;
  NShort pitch = -1;
  NShort roll = 0;
  double value1 = -1.0;
  double value2 = -1.0;
  double symmetry = -1.0;
};

Refined Refine(HNImage hImage, const NleFace& face, NShort roll, const NleEyesParams& params) {
  Refined refined;
  refined.roll = roll;
  EXPECT_EQ(NleRefineRoll(&face, hImage, &params, &refined.yaw, &refined.pitch, &refined.roll,
                          &refined.value1, &refined.value2, &refined.symmetry),
            N_OK);
  return refined;
}

// A face-like pattern, the same on both sides of p = 0: textured skin in an
// oval on a darker background, brows, eyes at (+-20, -20) where the default
// eyes of an 80-pixel box fall, a nose and a mouth.
uint8_t SymmetricFace(double p, double q) {
  const double side = std::fabs(p);
  const auto inside = [](double u, double v) { return u * u + v * v <= 1.0; };
  if (!inside(side / 38.0, q / 50.0)) return 90;
  if (inside((side - 20.0) / 7.0, (q + 20.0) / 4.0)) return 40;
  if (inside((side - 20.0) / 12.0, (q + 28.0) / 2.0)) return 70;
  if (side <= 3.0 && q >= -8.0 && q <= 8.0) return 120;
  if (inside(p / 15.0, (q - 22.0) / 4.0)) return 60;
  return static_cast<uint8_t>(170.0 + 25.0 * std::cos(0.21 * side) * std::sin(0.17 * q));
}

// The pattern turned about the centre of this box, which the scaling leaves
// as it is.
constexpr NleFace kBox = {60, 60, 80, 80, 0, 0, 0, 0.0};

TEST(RollRefinement, RecoversTheTurnOfASymmetricPattern) {
  struct Case {
    double turn;
    NShort startRoll;
    NShort roll;
  };
  const Case cases[] = {
      {-19.0, 0, -19}, {-12.5, 0, -12}, {-6.0, 0, -6},  {0.0, 0, 0},    {3.0, 0, 3},
      {9.5, 0, 9},     {16.0, 0, 16},   {20.0, 0, 20},  {52.0, 40, 52}, {-71.0, -60, -71},
      // Past 180 the roll comes back from -180.
      {183.0, 170, -177},
  };
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  for (const bool useClassifier : {false, true}) {
    NleEyesParams params = facetest::EyesOf(extractor);
    params.UseFrontalFaceClassifier = useClassifier;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "turned by " << c.turn << " from roll " << c.startRoll
                                      << (useClassifier ? " with" : " without") << " classifier");
      const ImagePtr image = facetest::DrawTurned(200, 200, 100.0, 100.0, c.turn, SymmetricFace);
      const Refined refined = Refine(image.get(), kBox, c.startRoll, params);
      EXPECT_NEAR(refined.roll, c.roll, 1);
      EXPECT_EQ(refined.yaw, 0);
      EXPECT_EQ(refined.pitch, 0);
      EXPECT_EQ(refined.value1, 0.0);
      EXPECT_EQ(refined.value2, 0.0);
      EXPECT_GT(refined.symmetry, 0.0);
      EXPECT_LT(refined.symmetry, 255.0);
    }
  }
}

// Every candidate of a flat image is equally symmetric: the first, the turn
// of -20 degrees, wins, and the contrast normalisation leaves nothing to
// differ.
TEST(RollRefinement, AmongEquallySymmetricTurnsTheOneNearestMinusTwentyWins) {
  const ImagePtr flat = facetest::DrawImage(200, 200, [](NUInt, NUInt) { return 150; });
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const Refined refined = Refine(flat.get(), kBox, 5, facetest::EyesOf(extractor));
  EXPECT_EQ(refined.roll, 25);
  EXPECT_EQ(refined.symmetry, 0.0);
}

// Faces of the shared data with their labelled eyes: the box is drawn about
// the eyes as the default eyes place them, and the face is turned about the
// box centre. These faces sit upright and look straight ahead; the
// refinement follows the labelled tilt within the labels' own accuracy.
TEST(RollRefinement, FollowsARealFaceTurnedByTenDegreesEitherWay) {
  SKIP_WITHOUT_SHARED_DATA("faces/mtfl/landmarks.txt");
  const std::vector<std::string> faces = {
      "lfw_5590/Aaron_Peirsol_0001.jpg", "lfw_5590/Ainsworth_Dyer_0001.jpg",
      "lfw_5590/Ajit_Agarkar_0001.jpg", "lfw_5590/Ahmed_Lopez_0001.jpg"};
  std::map<std::string, std::vector<double>> labels;
  std::ifstream list(testsupport::SharedDataPath("faces/mtfl/landmarks.txt"));
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::string path;
    std::vector<double> points(10);
    fields >> path;
    for (double& v : points) fields >> v;
    labels[path] = points;
  }
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  for (const std::string& name : faces) {
    SCOPED_TRACE(name);
    ASSERT_EQ(labels.count(name), 1u);
    const std::vector<double>& p = labels[name];
    // x of the left eye, right eye, ..., then their y.
    const double eyeDistance = std::hypot(p[1] - p[0], p[6] - p[5]);
    const double tilt = std::atan2(p[6] - p[5], p[1] - p[0]) * 180.0 / std::numbers::pi;
    const double cx = (p[0] + p[1]) / 2.0, cy = (p[5] + p[6]) / 2.0 + eyeDistance / 2.0;
    const auto side = static_cast<NInt>(std::lround(2.0 * eyeDistance));
    const NleFace box = {static_cast<NInt>(std::lround(cx - eyeDistance)),
                         static_cast<NInt>(std::lround(cy - eyeDistance)), side, side, 0, 0, 0,
                         0.0};
    const ImagePtr photo = facetest::LoadGrayImage("faces/mtfl/" + name);
    ASSERT_NE(photo, nullptr);
    NUInt width = 0, height = 0;
    NImageGetWidth(photo.get(), &width);
    NImageGetHeight(photo.get(), &height);
    const std::vector<uint8_t> pixels = facetest::PixelsOf(photo.get());
    for (const bool useClassifier : {false, true}) {
      NleEyesParams params = facetest::EyesOf(extractor);
      params.UseFrontalFaceClassifier = useClassifier;
      for (const double turn : {-10.0, 10.0}) {
        SCOPED_TRACE(testing::Message() << "turned by " << turn
                                        << (useClassifier ? " with" : " without") << " classifier");
        const ImagePtr turned = facetest::TurnPixels(pixels, width, height, cx, cy, turn);
        EXPECT_NEAR(Refine(turned.get(), box, 0, params).roll, tilt + turn, 1.5);
      }
    }
  }
}

// A one-pixel box asks for the image 73 times larger, which for this image
// would be 146000 pixels square: the enlargement is read in place instead.
TEST(RollRefinement, ATinyBoxInALargeImageNeedsNoEnlargedCopy) {
  const ImagePtr image = facetest::DrawImage(2000, 2000, [](NUInt, NUInt) { return 150; });
  const NleFace box = {1000, 1000, 1, 1, 0, 0, 0, 0.0};
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const Refined refined = Refine(image.get(), box, 0, facetest::EyesOf(extractor));
  EXPECT_EQ(refined.roll, 20);
  EXPECT_EQ(refined.symmetry, 0.0);
}

TEST(RollRefinement, BoxesWithoutAreaAndAMissingClassifierAreRefused) {
  const ImagePtr image = facetest::DrawTurned(200, 200, 100.0, 100.0, 0.0, SymmetricFace);
  const facetest::ExtractorPtr extractor = facetest::MakeExtractor();
  const NleEyesParams params = facetest::EyesOf(extractor);
  NShort yaw = 0, pitch = 0, roll = 7;
  double v1 = 0, v2 = 0, symmetry = 0;
  const auto refine = [&](const NleFace& face, const NleEyesParams& eyes) {
    return NleRefineRoll(&face, image.get(), &eyes, &yaw, &pitch, &roll, &v1, &v2, &symmetry);
  };
  NleEyesParams withoutClassifier = params;
  withoutClassifier.UseFrontalFaceClassifier = 1;
  withoutClassifier.FrontalFaceClassifier = nullptr;
  const facetest::ClassifierPtr bare = facetest::MakeClassifier(2993, 73);
  NleEyesParams withoutModel = withoutClassifier;
  withoutModel.FrontalFaceClassifier = bare.get();
  facetest::ExpectRefusals({
      {"height 0", [&] { return refine({60, 60, 80, 0, 0, 0, 0, 0.0}, params); }, -10,
       u"pFace is invalid", u"pFace"},
      {"negative width", [&] { return refine({60, 60, -80, 80, 0, 0, 0, 0.0}, params); }, -10,
       u"pFace is invalid", u"pFace"},
      {"classifier asked for but missing", [&] { return refine(kBox, withoutClassifier); }, -11,
       u"pEyesParams->FrontalFaceClassifier is NULL", u"pEyesParams->FrontalFaceClassifier"},
      {"classifier without a model", [&] { return refine(kBox, withoutModel); }, -10,
       u"pEyesParams->FrontalFaceClassifier has no model", u"pEyesParams"},
  });
  EXPECT_EQ(roll, 7);
}

}  // namespace
