/*
 * Checks that the evidence measured from a pupil circle and an iris circle tells eyes from other
 * pictures. Each picture is wrapped as a raster, the circles come from the search or are given by
 * the test, and NeeMeasureEye turns raster and circles into evidence that NeeLooksLikeAnEye
 * judges. Drawn eyes must pass with both kinds of circles, while noise, photos of other things,
 * flat pictures and circles outside the picture must fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "extractors/iris/IrisTestSupport.h"
#include "facetest/FacePhotos.h"
#include "iris/circles/CircleSearch.h"
#include "iris/plausibility/EyeEvidence.h"
#include "iristest/BadPictures.h"
#include "iristest/SyntheticEye.h"
#include "support/SharedData.h"

// Beside the type, where the test macros' messages look for it.
namespace nee {
std::ostream& operator<<(std::ostream& out, const NeeEyeEvidence& evidence) {
  return out << "pupil " << evidence.pupil << ", spread " << evidence.pupilSpread << ", ring "
             << evidence.ring << ", rim support " << evidence.rimSupport;
}
}  // namespace nee

namespace {

using iristest::EyeShape;
using iristest::Picture;

// The raster holds a raw pointer into the picture's pixels, so the picture must outlive it and its
// vector must not be resized meanwhile.
nfeatures::GrayRaster RasterOf(Picture& picture) {
  const auto width = static_cast<NUInt>(picture.width);
  return {width, static_cast<NUInt>(picture.height), width, picture.pixels.data()};
}

// Multiplying by 1.0 turns each value into a double first, since brace initialisation rejects an
// implicit narrowing from an integer variable.
nee::NeeRound RoundOf(const nee::NeeCircle& circle) {
  return {1.0 * circle.x, 1.0 * circle.y, 1.0 * circle.r};
}

Picture EyePicture(const EyeShape& shape) {
  return {shape.width, shape.height, iristest::DrawEye(shape)};
}

// The circles the search finds on a synthetic eye show an eye, whatever
// the camera adds; the drawn circles too.
TEST(EyeEvidenceTest, SyntheticEyesLookLikeEyes) {
  EyeShape noisy;
  noisy.noise = 20;
  EyeShape interlaced;
  interlaced.interlaceShift = 4;
  EyeShape darkIris;
  darkIris.irisLevel = 75;
  darkIris.scleraLevel = 150;
  EyeShape smallEye;
  // The iris centre lies one pixel right of and below the pupil's, so this eye also covers circles
  // that are not concentric.
  smallEye.pupil = {150, 130, 26};
  smallEye.iris = {151, 131, 84};
  EyeShape openLids;
  openLids.eyelids = false;
  openLids.highlights = false;
  const std::pair<const char*, EyeShape> eyes[] = {
      {"default", EyeShape{}}, {"noisy", noisy},         {"interlaced", interlaced},
      {"dark iris", darkIris}, {"small eye", smallEye}, {"open lids", openLids},
  };
  for (const auto& [name, shape] : eyes) {
    SCOPED_TRACE(name);
    Picture picture = EyePicture(shape);
    const nfeatures::GrayRaster raster = RasterOf(picture);
    nee::NeeEyeCircles found;
    // A failed ASSERT leaves the whole test, so the eyes after this one are not tried; a failed
    // EXPECT lets the loop go on.
    ASSERT_EQ(nee::NeeFindEyeCircles(raster, iristest::DefaultSegment(), &found), N_OK);
    ASSERT_TRUE(found.pupil.Found() && found.iris.Found());
    const nee::NeeEyeEvidence fromSearch =
        nee::NeeMeasureEye(raster, RoundOf(found.pupil), RoundOf(found.iris));
    EXPECT_TRUE(nee::NeeLooksLikeAnEye(fromSearch)) << fromSearch;
    // Measuring the drawn circles as well separates the two stages: if only the searched pair
    // fails, the search is the place to look.
    const nee::NeeRound pupil{1.0 * shape.pupil.x, 1.0 * shape.pupil.y, 1.0 * shape.pupil.r};
    const nee::NeeRound iris{1.0 * shape.iris.x, 1.0 * shape.iris.y, 1.0 * shape.iris.r};
    const nee::NeeEyeEvidence drawn = nee::NeeMeasureEye(raster, pupil, iris);
    EXPECT_TRUE(nee::NeeLooksLikeAnEye(drawn)) << drawn;
  }
}

// Pictures without an eye: neither the circles the search finds there nor
// a pair of circles in the middle of the picture show one.
TEST(EyeEvidenceTest, PicturesWithoutAnEyeDoNot) {
  const std::string face = "faces/orl/s1/1.pgm";
  const std::string finger = "fingerprints/fvc2002/DB1_B/101_1.tif";
  SKIP_WITHOUT_SHARED_DATA(face);
  SKIP_WITHOUT_SHARED_DATA(finger);
  facetest::GrayPhoto print = facetest::LoadGrayPhoto(testsupport::SharedDataPath(finger));
  ASSERT_GT(print.width, 0);
  struct Case {
    const char* name;
    Picture picture;
  };
  // The fingerprint's pixels are moved into its case, so print.pixels must not be read after this.
  Case cases[] = {
      {"noise", iristest::Noise(320, 280)},
      {"face photo", iristest::ReadPgm(testsupport::SharedDataPath(face).string())},
      {"fingerprint", {print.width, print.height, std::move(print.pixels)}},
      {"flat gray", iristest::Filled(320, 280, 128)},
      {"all black", iristest::Filled(320, 280, 0)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.picture.width, 0);
    const nfeatures::GrayRaster raster = RasterOf(c.picture);
    // The shorter side sets both radii, so the pair fits in any picture: 320 by 280 gives centre
    // (160, 140) and radii 35 and about 93.
    const double side = std::min(c.picture.width, c.picture.height);
    const double cx = c.picture.width / 2.0;
    const double cy = c.picture.height / 2.0;
    const nee::NeeEyeEvidence middle = nee::NeeMeasureEye(raster, {cx, cy, side / 8}, {cx, cy, side / 3});
    EXPECT_FALSE(nee::NeeLooksLikeAnEye(middle)) << middle;
    nee::NeeEyeCircles found;
    ASSERT_EQ(nee::NeeFindEyeCircles(raster, iristest::DefaultSegment(), &found), N_OK);
    // Finding no pupil or no iris is a right answer here, so there is nothing left to measure.
    if (!found.pupil.Found() || !found.iris.Found()) continue;
    const nee::NeeEyeEvidence fromSearch =
        nee::NeeMeasureEye(raster, RoundOf(found.pupil), RoundOf(found.iris));
    EXPECT_FALSE(nee::NeeLooksLikeAnEye(fromSearch)) << fromSearch;
  }
}

// Circles reaching past the picture's edges read only the pixels inside;
// circles wholly outside give no evidence, and so no eye.
TEST(EyeEvidenceTest, CirclesOutsideThePictureShowNoEye) {
  const EyeShape shape;
  Picture picture = EyePicture(shape);
  const nfeatures::GrayRaster raster = RasterOf(picture);
  // With centre -500 and radius 90 the larger circle ends at -410, short of the first pixel; the
  // pupil measure is then -1.
  const nee::NeeEyeEvidence outside = nee::NeeMeasureEye(raster, {-500, -500, 30}, {-500, -500, 90});
  EXPECT_EQ(outside.pupil, -1);
  EXPECT_FALSE(nee::NeeLooksLikeAnEye(outside));
  // Only the iris circle is oversized here, so the test checks the verdict and expects no
  // particular value of any measure.
  const nee::NeeEyeEvidence huge = nee::NeeMeasureEye(raster, {160, 140, 32}, {160, 140, 5000});
  EXPECT_FALSE(nee::NeeLooksLikeAnEye(huge)) << huge;
}

}  // namespace
