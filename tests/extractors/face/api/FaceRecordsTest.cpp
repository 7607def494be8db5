// The records callers exchange with the face extractor: their layout is
// checked where the header is compiled, their status values here.
#include <gtest/gtest.h>

#include "NleFaceRecords.h"

namespace {

TEST(FaceRecords, StatusValuesAreTheStoredOnes) {
  const std::pair<NleExtractionStatus, NInt> statuses[] = {
      {nleesNone, 0},
      {nleesTemplateCreated, 1},
      {nleesFaceNotDetected, 2},
      {nleesEyesNotDetected, 3},
      {nleesEyeTooCloseToBorder, 4},
      {nleesCountQualityTooLow, 100},
      {nleesConstantsQualityTooLow, 101},
      {nleesSharpnessQualityTooLow, 102},
      {nleesLivenessCheckFailed, 200},
      {nleesNoTemplateFromStream, 300},
  };
  for (const auto& [status, value] : statuses) EXPECT_EQ(static_cast<NInt>(status), value);
}

}  // namespace
