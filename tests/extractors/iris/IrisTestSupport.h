// The default Segment settings, and the circles of a synthetic eye found by
// the segmentation, for the iris tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "iris/circles/CircleSearch.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"
#include "iristest/SyntheticEye.h"

// Beside the type, where the test macros' messages look for it.
namespace nee {
inline std::ostream& operator<<(std::ostream& out, const NeeCircle& circle) {
  return out << "(r " << circle.r << ", y " << circle.y << ", x " << circle.x << ")";
}
}  // namespace nee

namespace iristest {

inline NeeSegmentParams DefaultSegment() {
  NEExtractor extractor{};
  nee::NeeSetDefaultParams(&extractor);
  return extractor.Segment;
}

inline nee::NeeEyeCircles FindCircles(const EyeShape& shape, const NeeSegmentParams& parameters) {
  std::vector<std::uint8_t> pixels = DrawEye(shape);
  nee::NeeEyeCircles circles;
  EXPECT_EQ(nee::NeeFindEyeCircles(RasterOf(shape, pixels), parameters, &circles), N_OK);
  return circles;
}

// Centre and radius each within tolerance pixels of the drawn circle.
inline void ExpectNear(const nee::NeeCircle& found, const Circle& drawn, double tolerance) {
  ASSERT_TRUE(found.Found());
  EXPECT_LE(std::fabs(found.x - drawn.x), tolerance) << found;
  EXPECT_LE(std::fabs(found.y - drawn.y), tolerance) << found;
  EXPECT_LE(std::fabs(found.r - drawn.r), tolerance) << found;
}

}  // namespace iristest
