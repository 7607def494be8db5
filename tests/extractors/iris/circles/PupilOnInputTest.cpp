#include <gtest/gtest.h>

#include <vector>

#include "extractors/iris/IrisTestSupport.h"

namespace iristest {
namespace {

struct StartCase {
  const char* name;
  Circle pupil;
  // The doubled circle of the halved search that the measurement starts from.
  nee::NeeCircle start;
  int interlaceShift = 0;
};

TEST(IrisPupilOnInput, MeasuresThePupilToAPixelFromTheHalvedCircle) {
  const StartCase cases[] = {
      {"started on the drawn circle", {161.4, 139.6, 33.3}, {34, 140, 162}},
      {"started 3 px small", {160, 140, 32}, {29, 140, 160}},
      {"started 3 px large", {160, 140, 32}, {35, 140, 160}},
      // Only the rim's left and right are read; they still move it up or down.
      {"started 4 px high", {160, 140, 32}, {32, 136, 160}},
      {"started 4 px low and 2 px left", {160.5, 141.5, 31}, {30, 146, 158}},
      {"second field moved 4 px right", {160, 140, 32}, {32, 142, 162}, 4},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    EyeShape shape;
    shape.pupil = c.pupil;
    shape.interlaceShift = c.interlaceShift;
    std::vector<std::uint8_t> pixels = DrawEye(shape);
    nee::NeeCircle pupil;
    ASSERT_TRUE(nee::NeeMeasurePupilOnInput(RasterOf(shape, pixels), c.start, &pupil));
    ExpectNear(pupil, c.pupil, 1);
  }
}

TEST(IrisPupilOnInput, WithoutARimTheHalvedCircleStays) {
  EyeShape shape;
  std::vector<std::uint8_t> pixels(std::size_t(shape.width) * shape.height, 90);
  const nee::NeeCircle start{32, 140, 160};
  nee::NeeCircle pupil = start;
  EXPECT_FALSE(nee::NeeMeasurePupilOnInput(RasterOf(shape, pixels), start, &pupil));
  EXPECT_EQ(pupil, start);
  // A circle whose band leaves the picture on every ray.
  const nee::NeeCircle outside{32, 140, 1000};
  EXPECT_FALSE(nee::NeeMeasurePupilOnInput(RasterOf(shape, pixels), outside, &pupil));
}

// The whole search with Deinterlace: the pupil, found on a grid of two input
// pixels, comes back measured to one.
TEST(IrisPupilOnInput, TheHalvedSearchReportsThePupilToAPixel) {
  const Circle pupils[] = {{160, 140, 32}, {161.5, 138.5, 30.5}, {157.3, 142.7, 41.2}};
  for (const Circle& drawn : pupils) {
    EyeShape shape;
    shape.pupil = drawn;
    const nee::NeeEyeCircles circles = FindCircles(shape, DefaultSegment());
    ExpectNear(circles.pupil, drawn, 1);
    ExpectNear(circles.iris, shape.iris, 2);
  }
}

}  // namespace
}  // namespace iristest
