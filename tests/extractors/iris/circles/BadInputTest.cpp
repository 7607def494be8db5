/*
 * Feeds pictures that hold no eye to the circle segmentation and checks that it succeeds with
 * either no circle or one of credible place and size. Segment runs the search on a copy of the
 * picture with the default settings and a chosen Deinterlace, and ExpectPlausible then judges the
 * pupil and the iris separately.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extractors/iris/IrisTestSupport.h"
#include "facetest/FacePhotos.h"
#include "iristest/BadPictures.h"
#include "support/SharedData.h"

namespace iristest {
namespace {

// A circle found in a picture without an eye must at least lie in the
// picture with a radius the settings allow.
void ExpectPlausible(const nee::NeeCircle& circle, const Picture& picture, NInt from, NInt to) {
  if (!circle.Found()) return;
  // The bounds leave room around the nominal range. For 20 to 80 the radius may be 20 / 2 * 2 - 2
  // = 18 up to 160, and for 20 to 145 it may be 18 up to 290. Only the centre has to lie in the
  // picture; the rim may reach beyond it.
  EXPECT_GE(circle.r, from / 2 * 2 - 2) << circle;
  EXPECT_LE(circle.r, 2 * to) << circle;
  EXPECT_TRUE(circle.x >= 0 && circle.y >= 0 && circle.x < picture.width &&
              circle.y < picture.height)
      << circle;
}

// Returns through a pointer because ASSERT_EQ needs a void function. A failed assertion leaves
// this helper only, and the caller goes on with its circles.
void Segment(const Picture& picture, bool deinterlace, nee::NeeEyeCircles* circles) {
  NeeSegmentParams parameters = DefaultSegment();
  parameters.Deinterlace = deinterlace ? NTrue : NFalse;
  std::vector<std::uint8_t> pixels = picture.pixels;
  // The raster points into the local copy, which must outlive the search. Width appears twice
  // because the rows are packed, making it the stride as well.
  const nfeatures::GrayRaster raster{NUInt(picture.width), NUInt(picture.height), NUInt(picture.width),
                               pixels.data()};
  ASSERT_EQ(nee::NeeFindEyeCircles(raster, parameters, circles), N_OK);
}

// Pictures without an eye end in no circle or in circles that at least lie
// in the picture, in bounded time and clean under the sanitizers.
TEST(IrisBadInput, PicturesWithoutAnEyeFindNothingOrSomethingPlausible) {
  struct Case {
    const char* name;
    Picture picture;
    // True demands that neither circle is found; false accepts both outcomes and leaves any circle
    // to the plausibility check.
    bool noCircle;
  };
  const Case cases[] = {
      {"all white", Filled(320, 280, 255), true},
      {"all black", Filled(320, 280, 0), true},
      {"noise", Noise(320, 280), false},
      {"1 x 1", Filled(1, 1, 90), true},
      {"16 x 16 noise", Noise(16, 16), true},
      {"31 x 31 noise", Noise(31, 31), false},
      {"4000 x 3000", LargeFrame(), false},
  };
  for (const Case& c : cases) {
    for (const bool deinterlace : {true, false}) {
      // The 4000 pixel wide frame runs only with deinterlacing on; the smaller pictures run both
      // ways.
      if (!deinterlace && c.picture.width > 1000) continue;
      SCOPED_TRACE(testing::Message() << c.name << (deinterlace ? ", halved" : ""));
      nee::NeeEyeCircles circles;
      Segment(c.picture, deinterlace, &circles);
      if (c.noCircle) {
        EXPECT_FALSE(circles.pupil.Found()) << circles.pupil;
        EXPECT_FALSE(circles.iris.Found()) << circles.iris;
      }
      ExpectPlausible(circles.pupil, c.picture, 20, 80);
      ExpectPlausible(circles.iris, c.picture, 20, 145);
    }
  }
}

TEST(IrisBadInput, AFacePhotoAndAFingerprintEndPlausibly) {
  const std::string face = "faces/orl/s1/1.pgm";
  const std::string finger = "fingerprints/fvc2002/DB1_B/101_1.tif";
  SKIP_WITHOUT_SHARED_DATA(face);
  SKIP_WITHOUT_SHARED_DATA(finger);
  facetest::GrayPhoto print = facetest::LoadGrayPhoto(testsupport::SharedDataPath(finger));
  const Picture pictures[] = {ReadPgm(testsupport::SharedDataPath(face).string()),
                              {print.width, print.height, std::move(print.pixels)}};
  for (const Picture& picture : pictures) {
    // An empty picture could pass by finding nothing, so loading is checked first.
    ASSERT_GT(picture.width, 0);
    nee::NeeEyeCircles circles;
    Segment(picture, true, &circles);
    ExpectPlausible(circles.pupil, picture, 20, 80);
    ExpectPlausible(circles.iris, picture, 20, 145);
  }
}

}  // namespace
}  // namespace iristest
