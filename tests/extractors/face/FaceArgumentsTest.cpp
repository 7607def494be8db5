// What the face operations accept as an image, and the confidence they
// report for a detector's score.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "DetectionConfidence.h"
#include "FaceTestSupport.h"
#include "ImageArgument.h"
#include "TemplateTestSupport.h"

namespace nle {
namespace {

using facetest::ImagePtr;

// The range pointers go to NImageCreateEx for gray images alone; another format gets nulls, so
// minValue and maxValue have no effect on the colour case. If creation fails, the expectation
// reports it and the test goes on with whatever hImage holds, null at first.
ImagePtr MakeImage(NPixelFormat format, NUInt width, NUInt height, NByte minValue = 0, NByte maxValue = 255) {
  HNImage hImage = nullptr;
  const bool gray = format == NPF_GRAY8;
  EXPECT_EQ(NImageCreateEx(format, gray ? &minValue : nullptr, gray ? &maxValue : nullptr, nullptr, 0, width,
                           height, 0, 0, 0, &hImage),
            N_OK);
  return ImagePtr(hImage);
}

TEST(FaceImageArgumentTest, AcceptsOnlyPlainGrayImagesOfSixteenBitSides) {
  struct Case {
    const char* name;
    ImagePtr image;
    NResult result;
    std::u16string message;
  };
  // The rows sit on both sides of the limit: 65535 is accepted and 65536 refused, once as width
  // and once as height, with the other side kept at 1 so that the images stay small. The two range
  // rows each move one end, so a check of just the minimum or just the maximum would fail one of
  // them.
  Case cases[] = {
      {"gray", MakeImage(NPF_GRAY8, 32, 24), N_OK, u""},
      {"largest sides", MakeImage(NPF_GRAY8, 65535, 1), N_OK, u""},
      {"NULL", nullptr, N_E_ARGUMENT_NULL, u"hImage is NULL"},
      {"colour", MakeImage(NPF_RGB24, 32, 24), N_E_ARGUMENT, u"hImage type is not the one that is expected"},
      {"raised minimum", MakeImage(NPF_GRAY8, 32, 24, 16, 255), N_E_ARGUMENT,
       u"The specified hImage has non-default min or max value"},
      {"lowered maximum", MakeImage(NPF_GRAY8, 32, 24, 0, 235), N_E_ARGUMENT,
       u"The specified hImage has non-default min or max value"},
      {"too wide", MakeImage(NPF_GRAY8, 65536, 1), N_E_ARGUMENT,
       u"The specified hImage width or height is greater than N_USHORT_MAX"},
      {"too high", MakeImage(NPF_GRAY8, 1, 65536), N_E_ARGUMENT,
       u"The specified hImage width or height is greater than N_USHORT_MAX"},
  };
  for (const Case& c : cases) {
    // Clears what an earlier row left, so that the text compared below belongs to this call.
    NErrorReset();
    EXPECT_EQ(CheckFaceImage(c.image.get()), c.result) << c.name;
    EXPECT_EQ(test::LastErrorMessage(), c.message) << c.name;
  }
}

// Above the lower bound the confidence is 2 * (score / 1024 - 25), cut off at 100: 25 * 1024 + 512
// gives 2 * (25.5 - 25) = 1.0. A score below 25 * 1024 gives DBL_EPSILON, while 25 * 1024 itself
// gives exactly 0.
TEST(DetectionConfidenceTest, MapsAQuarterToThreeQuartersOfTheLargestScoreOntoPercent) {
  struct Case {
    NUInt score;
    double confidence;
  };
  const std::vector<Case> cases = {
      {0, DBL_EPSILON},        // computed in double: low scores do not wrap
      {24 * 1024, DBL_EPSILON},
      {25 * 1024, 0.0},
      {25 * 1024 + 512, 1.0},
      {50 * 1024, 50.0},
      {75 * 1024, 100.0},
      {100 * 1024, 100.0},
      {UINT32_MAX, 100.0},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectionConfidence(c.score), c.confidence) << c.score;
}

}  // namespace
}  // namespace nle
