/*
 * Draws eyes whose pupil and iris circles are known, runs the circle search on them and requires
 * both circles back within two pixels. The two builders vary the drawn shape, and the case table
 * pairs it with the Deinterlace setting, so one loop covers halved and full-size searches.
 */
#include "extractors/iris/IrisTestSupport.h"

namespace iristest {
namespace {

struct EyeCase {
  const char* name;
  EyeShape shape;
  bool deinterlace;
};

EyeShape Moved(Circle pupil, Circle iris) {
  EyeShape shape;
  shape.pupil = pupil;
  shape.iris = iris;
  return shape;
}

EyeShape Interlaced(int shift) {
  EyeShape shape;
  shape.width = 640;
  shape.height = 480;
  shape.pupil = {318, 242, 56};
  shape.iris = {322, 238, 190};
  shape.interlaceShift = shift;
  return shape;
}

TEST(SyntheticEyes, BothCirclesAreFoundWithinTwoPixels) {
  EyeShape plain;
  EyeShape noLids;
  noLids.eyelids = false;
  const EyeCase cases[] = {
      {"default eye, halved", plain, true},
      {"default eye, full size, no eyelids", noLids, false},
      {"no eyelids", noLids, true},
      {"off centre", Moved({130, 150, 28}, {132, 148, 96}), true},
      {"large pupil", Moved({158, 138, 46}, {160, 140, 108}), true},
      {"small iris", Moved({170, 130, 24}, {168, 132, 80}), false},
      {"640 x 480, interlaced fields", Interlaced(4), true},
  };
  for (const EyeCase& c : cases) {
    SCOPED_TRACE(c.name);
    NeeSegmentParams parameters = DefaultSegment();
    parameters.Deinterlace = c.deinterlace ? NTrue : NFalse;
    // The wide eye has a pupil radius of 56 and an iris radius of 190; both must lie inside the
    // searched ranges, hence upper bounds of 100 and 230.
    if (c.shape.width == 640) {
      parameters.InnerBoundaryTo = 100;
      parameters.OuterBoundaryTo = 230;
    }
    const nee::NeeEyeCircles circles = FindCircles(c.shape, parameters);
    ExpectNear(circles.pupil, c.shape.pupil, 2);
    ExpectNear(circles.iris, c.shape.iris, 2);
  }
}

}  // namespace
}  // namespace iristest
