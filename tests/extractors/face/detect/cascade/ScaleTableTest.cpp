#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "facetest/RandomCascade.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::ClassifierPtr;

// The detector's default ratio between scales: the float nearest 2^(1/3).
const float kDefaultStep = static_cast<float>(std::pow(2.0, 1.0 / 3.0));

class ScaleTableTest : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(4738);
    facetest::RandomCascadeOptions options;
    options.stageSizes = {1, 3, 5};
    model_ = facetest::MakeRandomCascade(rng, options);
    classifier_ = facetest::MakeClassifier(640, 480);
    ASSERT_EQ(model_.BindTo(classifier_.get()), N_OK);
  }

  std::vector<NUInt> Windows() const {
    std::vector<NUInt> windows;
    for (NInt k = 0; k < classifier_->ScaleCount; ++k) windows.push_back(classifier_->Scales[k].WindowWidth);
    return windows;
  }

  std::vector<NInt> Steps() const {
    std::vector<NInt> steps;
    for (NInt k = 0; k < classifier_->ScaleCount; ++k) steps.push_back(classifier_->Scales[k].Step);
    return steps;
  }

  NResult Attach(NUInt stride, NUInt rows, NUInt bx, NUInt by, float minScale, float step,
                 float maxScale) {
    return NleCascadeClassifierSetIntegral(classifier_.get(), nullptr, stride, rows, bx, by,
                                           minScale, step, maxScale);
  }

  facetest::CascadeModelData model_;
  ClassifierPtr classifier_;
};

// A 640 x 480 frame with the default eye distances 40 to 4000: the detector
// halves it to 320 x 240 with borders 106 and 79 and scans scales 2 to 16.
TEST_F(ScaleTableTest, TheDefaultScanOfA640By480Frame) {
  const float minScale = 4.0000005f, maxScale = 512.0002f;
  ASSERT_EQ(Attach(533, 399, 106, 79, minScale / 2, kDefaultStep, maxScale / 2), N_OK);
  EXPECT_EQ(classifier_->ScaleCount, 10);
  EXPECT_EQ(Windows(), (std::vector<NUInt>{48, 60, 76, 96, 121, 152, 192, 242, 305, 384}));
  EXPECT_EQ(Steps(), (std::vector<NInt>{2, 3, 3, 4, 5, 6, 8, 10, 13, 16}));
  const NleScaleInfo& smallest = classifier_->Scales[0];
  EXPECT_EQ(smallest.WindowHeight, 48u);
  EXPECT_EQ((smallest.XEnd - smallest.XMin + smallest.Step - 1) / smallest.Step, 152);
  EXPECT_EQ((smallest.YEnd - smallest.YMin + smallest.Step - 1) / smallest.Step, 112);
  EXPECT_FLOAT_EQ(classifier_->Scales[9].Scale, 16.0f);

  // Re-ranging with the undivided scales divides them by the same factor 2.
  const std::vector<NUInt> windows = Windows();
  ASSERT_EQ(NleCascadeClassifierSetScaleRange(classifier_.get(), minScale, kDefaultStep, maxScale),
            N_OK);
  EXPECT_EQ(Windows(), windows);
}

TEST_F(ScaleTableTest, ScaleRangesCountTheScalesUpToMaxScale) {
  struct Case {
    float minScale, maxScale;
    NInt count;
  };
  const Case cases[] = {
      {2.0f, 1.9f, 0},                 // minScale past maxScale + eps
      {2.0f, 2.0f, 1},                 // one scale
      {2.0f, 2.0f * kDefaultStep, 2},
      {1.0f, 1000.0f, 13},             // up to the first window that no longer fits
  };
  ASSERT_EQ(Attach(533, 399, 106, 79, 2.0f, kDefaultStep, 2.0f), N_OK);
  for (const Case& c : cases) {
    ASSERT_EQ(NleCascadeClassifierBuildScales(classifier_.get(), c.minScale, kDefaultStep,
                                              c.maxScale),
              N_OK);
    EXPECT_EQ(classifier_->ScaleCount, c.count) << c.minScale << " .. " << c.maxScale;
  }
}

// Windows of 24, 30, 38 and 47 fit a stride of 52, but with borders of 20
// the third has no column left to start at; that also drops the second.
TEST_F(ScaleTableTest, AScaleWithoutPositionsDropsTheScaleBeforeIt) {
  ASSERT_EQ(Attach(52, 100, 20, 0, 1.0f, 1.25f, 4.0f), N_OK);
  EXPECT_EQ(classifier_->ScaleCount, 1);
  // With no position at the first scale nothing is left to scan.
  ASSERT_EQ(Attach(28, 100, 10, 0, 1.0f, 1.25f, 4.0f), N_OK);
  EXPECT_EQ(classifier_->ScaleCount, -1);
}

TEST_F(ScaleTableTest, OnlyANewGeometryRebuilds) {
  ASSERT_EQ(Attach(533, 399, 106, 79, 2.0f, kDefaultStep, 256.0f), N_OK);
  const NleScaleInfo* scales = classifier_->Scales;
  ASSERT_EQ(Attach(533, 399, 106, 79, 3.0f, 1.5f, 4.0f), N_OK);
  EXPECT_EQ(classifier_->Scales, scales);
  EXPECT_EQ(classifier_->ScaleCount, 10);
  ASSERT_EQ(Attach(533, 399, 105, 79, 3.0f, 1.5f, 4.0f), N_OK);
  EXPECT_EQ(classifier_->ScaleCount, 1);
}

TEST_F(ScaleTableTest, RefusedScalesChangeNothing) {
  ASSERT_EQ(Attach(533, 399, 106, 79, 2.0f, kDefaultStep, 256.0f), N_OK);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float minScale, step;
    const char16_t* message;
    const char16_t* param;
  };
  const Case cases[] = {
      {2.0f, 1.0f, u"step is not greater than 1", u"step"},
      {2.0f, 0.5f, u"step is not greater than 1", u"step"},
      {2.0f, nan, u"step is not greater than 1", u"step"},
      {0.4f, 1.5f, u"minScale is less than 0.5", u"minScale"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NleCascadeClassifierBuildScales(classifier_.get(), c.minScale, c.step, 8.0f),
              N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT, c.message, c.param);
    EXPECT_EQ(classifier_->ScaleCount, 10);
  }
  EXPECT_EQ(NleCascadeClassifierBuildScales(nullptr, 2.0f, 1.5f, 8.0f), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pClassifier is NULL", u"pClassifier");
  EXPECT_EQ(NleCascadeClassifierSetIntegral(nullptr, nullptr, 1, 1, 0, 0, 2.0f, 1.5f, 8.0f),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pClassifier is NULL", u"pClassifier");
  EXPECT_EQ(NleCascadeClassifierScaleFeatures(classifier_.get(), 10), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"k is out of range", u"k");
  // Corner offsets are 32-bit.
  EXPECT_EQ(Attach(65536, 32769, 0, 0, 2.0f, 1.5f, 8.0f), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"stride x rows is more than 2^31 entries", u"");
  EXPECT_EQ(classifier_->ScaleCount, 10);
  EXPECT_EQ(classifier_->IntegralStride, 533u);
  // An empty range needs no step.
  EXPECT_EQ(NleCascadeClassifierBuildScales(classifier_.get(), 9.0f, 1.0f, 8.0f), N_OK);
  EXPECT_EQ(classifier_->ScaleCount, 0);
}

// The float next above 1 would count about 25 million scales between the
// windows of 48 and 399 pixels; it is refused before anything is allocated
// and leaves the tables as they were. A small step whose scales the scan can
// still tell apart is built.
TEST_F(ScaleTableTest, AStepTooCloseTo1IsRefusedBeforeAnyAllocation) {
  ASSERT_EQ(Attach(533, 399, 106, 79, 2.0f, kDefaultStep, 256.0f), N_OK);
  const NleScaleInfo* scales = classifier_->Scales;
  const auto build = [&] {
    return NleCascadeClassifierBuildScales(classifier_.get(), 2.0f, std::nextafter(1.0f, 2.0f),
                                           256.0f);
  };
  // The first allocation is the error record's: failing it leaves the record
  // unwritten but the refusal unchanged.
  testsupport::FailCoreAllocationAt(1);
  const NResult result = build();
  testsupport::StopFailingCoreAllocations();
  EXPECT_EQ(result, N_E_ARGUMENT);
  EXPECT_EQ(build(), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"step is too close to 1", u"step");
  EXPECT_EQ(classifier_->Scales, scales);
  EXPECT_EQ(classifier_->ScaleCount, 10);

  // Through a new geometry the refusal forgets it, as any failed rebuild does.
  EXPECT_EQ(Attach(533, 398, 106, 79, 2.0f, std::nextafter(1.0f, 2.0f), 256.0f), N_E_ARGUMENT);
  EXPECT_EQ(classifier_->IntegralStride, 0u);
  EXPECT_EQ(classifier_->ScaleCount, 0);

  ASSERT_EQ(Attach(533, 399, 106, 79, 2.0f, 1.01f, 256.0f), N_OK);
  EXPECT_EQ(classifier_->ScaleCount, 213);
}

TEST(ScaleTable, AClassifierWithoutModelOrGeometryBuildsNothing) {
  const ClassifierPtr classifier = facetest::MakeClassifier(64, 48);
  EXPECT_EQ(NleCascadeClassifierBuildScales(classifier.get(), 1.0f, 1.5f, 2.0f),
            N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"pClassifier has no model", u"");
  classifier->IntegralStride = 0;
  EXPECT_EQ(NleCascadeClassifierBuildScales(classifier.get(), 1.0f, 1.5f, 2.0f), N_E_FAILED);
  EXPECT_EQ(NleCascadeClassifierScaleFeatures(classifier.get(), 0), N_E_FAILED);
}

// A rebuild that fails part way leaves no geometry behind: evaluation
// refuses, and the same geometry rebuilds on the next attachment instead of
// being taken for the one the tables were built for.
TEST_F(ScaleTableTest, AFailedRebuildIsRedoneByTheNextAttachment) {
  const auto image = facetest::MakeGrayImage(64, 48, std::vector<uint8_t>(64 * 48, 50));
  NleIntegralEntry* integral = nullptr;
  ASSERT_EQ(NleComputeIntegralImage(image.get(), 21, 16, &integral), N_OK);
  const facetest::IntegralPtr owner(integral);
  const auto attach = [&] {
    return NleCascadeClassifierSetIntegral(classifier_.get(), integral, 107, 81, 21, 16, 1.0f,
                                           kDefaultStep, 3.0f);
  };
  const auto expectRebuilt = [&] {
    ASSERT_EQ(attach(), N_OK);
    ASSERT_EQ(classifier_->ScaleCount, 5);
    facetest::DetectionList detected;
    EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), 4, nullptr, &detected.list, nullptr),
              N_OK);
  };
  const auto expectForgotten = [&] {
    EXPECT_EQ(classifier_->IntegralStride, 0u);
    EXPECT_EQ(classifier_->ScaleCount, 0);
    facetest::DetectionList detected;
    EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), 0, nullptr, &detected.list, nullptr),
              N_E_FAILED);
  };

  // A feature type that a caller broke after binding stops the rebuild at
  // the first scale.
  model_.calcFeatures[2].Type = 99;
  EXPECT_EQ(attach(), N_E_FAILED);
  expectForgotten();
  model_.calcFeatures[2].Type = static_cast<NByte>(model_.hiddenFeatures[2].Type);
  expectRebuilt();

  // Each allocation of a rebuild.
  for (NInt failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    ASSERT_EQ(NleCascadeClassifierSetIntegral(classifier_.get(), integral, 533, 399, 106, 79, 1.0f,
                                              kDefaultStep, 3.0f),
              N_OK);
    testsupport::FailCoreAllocationAt(failing);
    EXPECT_EQ(attach(), N_E_OUT_OF_MEMORY);
    testsupport::StopFailingCoreAllocations();
    expectForgotten();
    expectRebuilt();
  }
}

}  // namespace
