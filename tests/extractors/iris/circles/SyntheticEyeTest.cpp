#include "extractors/iris/IrisTestSupport.h"

namespace iristest {
namespace {

struct EyeCase {
  const char* name;
  EyeSpec spec;
  bool deinterlace;
};

EyeSpec Moved(Circle pupil, Circle iris) {
  EyeSpec spec;
  spec.pupil = pupil;
  spec.iris = iris;
  return spec;
}

EyeSpec Interlaced(int shift) {
  EyeSpec spec;
  spec.width = 640;
  spec.height = 480;
  spec.pupil = {318, 242, 56};
  spec.iris = {322, 238, 190};
  spec.interlaceShift = shift;
  return spec;
}

TEST(SyntheticEyes, BothCirclesAreFoundWithinTwoPixels) {
  EyeSpec plain;
  EyeSpec noLids;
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
    if (c.spec.width == 640) {
      parameters.InnerBoundaryTo = 100;
      parameters.OuterBoundaryTo = 230;
    }
    const NeeEyeCircles circles = FindCircles(c.spec, parameters);
    ExpectNear(circles.pupil, c.spec.pupil, 2);
    ExpectNear(circles.iris, c.spec.iris, 2);
  }
}

}  // namespace
}  // namespace iristest
