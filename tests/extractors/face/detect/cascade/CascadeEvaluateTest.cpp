/*
 * Compares the cascade evaluator with a brute-force reference on random models and images, then
 * pins down single rules: which feature values count as inside, how ties reject, and which
 * arguments are refused. Control follows one order throughout: create a classifier, bind a model,
 * attach an integral image with a scale range, then evaluate one scale index. The model data and
 * the integral image stay owned by the scene or fixture, so they have to live as long as the
 * classifier that uses them. Seeds are fixed, which makes a failing round repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "extractors/face/BruteForceCascade.h"
#include "extractors/face/FaceTestSupport.h"
#include "extractors/face/StageTieCascade.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::CascadeModelData;
using facetest::ClassifierPtr;
using facetest::DetectionList;
using facetest::FieldsOf;
using facetest::IntegralPtr;

// One random image with its integral image attached to a classifier of a
// random model.
struct RandomScene {
  // Declared before the classifier and therefore destroyed after it: the bound classifier holds
  // pointers into the arrays of this model.
  CascadeModelData model;
  facetest::PaddedImage image;
  ClassifierPtr classifier;
  IntegralPtr integral;
};

// Draws everything from the one generator passed in, so adding, removing or reordering a draw
// changes every later scene of the run.
RandomScene MakeScene(std::mt19937& rng) {
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const auto real = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
  };
  facetest::RandomCascadeOptions options;
  options.windowWidth = uniform(5, 12);
  options.windowHeight = uniform(5, 12);
  options.maxSize = 4;
  // The count is drawn once, in the initialiser: one to five stages with one to six features each.
  for (int s = uniform(1, 5); s > 0; --s) options.stageSizes.push_back(uniform(1, 6));
  // Now and then leaves so large that the stage sums and totals wrap.
  options.maxLeaf = uniform(0, 3) == 0 ? 0x7FFFFFFFu : 100000u;
  options.passShare = real(0.15, 0.6);

  RandomScene scene;
  scene.model = facetest::MakeRandomCascade(rng, options);
  // The angle has to be in place before BindTo below, which hands it to the classifier.
  scene.model.angle = static_cast<NShort>(uniform(-180, 180));
  // The image may be smaller than the model's window, and borders of 0 to 9 may not make up for
  // it. Such a scene can end up without scales, and the evaluation loop then runs zero times.
  const NUInt width = uniform(1, 28), height = uniform(1, 28);
  const NUInt bx = uniform(0, 9), by = uniform(0, 9);
  scene.image = {width, height, bx, by, std::vector<uint8_t>(std::size_t{width} * height)};
  // Blocks of one grey level over noise, so that values spread widely.
  for (auto& p : scene.image.pixels) p = static_cast<uint8_t>(uniform(0, 255));
  for (int block = uniform(0, 4); block > 0; --block) {
    const NUInt x0 = uniform(0, width - 1), y0 = uniform(0, height - 1);
    const NUInt level = uniform(0, 255);
    // The height is redrawn at each row check, so a block ends at a random row: at least one row
    // is filled, at most ten, and the image edge cuts it off.
    for (NUInt y = y0; y < std::min(height, y0 + uniform(1, 10)); ++y) {
      for (NUInt x = x0; x < std::min(width, x0 + 8); ++x) scene.image.pixels[y * width + x] = level;
    }
  }
  // Zero to three spare bytes per row make the stride differ from the width, so code that mixes up
  // the two is noticed.
  const auto hImage = facetest::MakeGrayImage(width, height, scene.image.pixels, width + uniform(0, 3));
  NleIntegralEntry* integral = nullptr;
  EXPECT_EQ(NleComputeIntegralImage(hImage.get(), bx, by, &integral), N_OK);
  scene.integral.reset(integral);
  // The creation size need not match the scene, because the geometry passed to SetIntegral below
  // replaces the one derived from 640 x 480.
  scene.classifier = facetest::MakeClassifier(640, 480);
  EXPECT_EQ(scene.model.BindTo(scene.classifier.get()), N_OK);
  const float minScale = static_cast<float>(real(0.5, 2.5));
  const float step = static_cast<float>(real(1.1, 1.6));
  // An exponent of 0 to 5 asks for one to six scales; with exponent 0 the range is the single
  // scale minScale. The lowest minScale drawn, 0.5, is also the lowest that scale building
  // accepts.
  const float maxScale = minScale * static_cast<float>(std::pow(step, uniform(0, 5)));
  // The integral has one more column and row than the padded image: width 28 with bx 9 gives 28 +
  // 18 + 1 = 47 columns.
  EXPECT_EQ(NleCascadeClassifierSetIntegral(scene.classifier.get(), integral, width + 2 * bx + 1,
                                            height + 2 * by + 1, bx, by, minScale, step, maxScale),
            N_OK);
  return scene;
}

// Yields x, y, width and height that may be negative, zero or reach past the integral image, so
// clipping and empty regions are tested along with ordinary ones.
NleRegion RandomRegion(std::mt19937& rng, const NleCascadeClassifier& classifier) {
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  // Held as signed values because the lower bounds of the draws are negative.
  const int stride = classifier.IntegralStride, rows = classifier.IntegralRows;
  return {uniform(-4, stride), uniform(-4, rows), uniform(-3, stride), uniform(-3, rows)};
}

TEST(CascadeEvaluate, RandomModelsGiveTheDetectionsAndBestOfTheDefinition) {
  std::mt19937 rng(4110);
  int scalesScanned = 0, detections = 0, bestsMoved = 0;
  for (int round = 0; round < 250; ++round) {
    RandomScene scene = MakeScene(rng);
    NleCascadeClassifier& classifier = *scene.classifier;
    for (NInt k = 0; k < classifier.ScaleCount; ++k) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", scale " << k);
      const bool withRegion = rng() % 3 == 0;
      const NleRegion region = RandomRegion(rng, classifier);
      // Yaw and pitch of the best record are the caller's.
      NleDetection best{-1, -2, -3, -4, 11, -12, 99, static_cast<NUInt>(rng() % 3000)};
      // Both records start out equal, so a scan that finds nothing better has to leave every field
      // as it was. X stays at -1 in that case, which is what bestsMoved relies on.
      NleDetection expectedBest = best;
      std::vector<NleDetection> expected;
      facetest::BruteForceEvaluate(scene.model, scene.image, classifier.Scales[k],
                                   withRegion ? &region : nullptr, expected, expectedBest);
      DetectionList detected;
      // Called through the pointer that binding stored in the classifier, the way a user of a
      // bound classifier reaches the evaluator.
      ASSERT_EQ(classifier.Evaluate(&classifier, k, withRegion ? &region : nullptr, &detected.list,
                                    &best),
                N_OK);
      ASSERT_EQ(FieldsOf(detected.Items()), FieldsOf(expected));
      ASSERT_EQ(FieldsOf(best), FieldsOf(expectedBest));
      ++scalesScanned;
      // The list is new for each scale, so Count holds the detections of this scale alone.
      detections += detected.list.Count;
      bestsMoved += best.X != -1;
    }
  }
  // The comparisons covered windows that passed and windows that did not.
  EXPECT_GT(scalesScanned, 300);
  EXPECT_GT(detections, 1000);
  EXPECT_GT(bestsMoved, 100);
}

// One window of a 6 x 6 image: the upper half of a 4 x 4 block at 100, the
// lower half at 40, so an upper-minus-lower feature has the value 60.
class IntervalTest : public testing::Test {
 protected:
  // Returns the score of the one window, which reveals the leaf taken: 2 for inside the interval,
  // 1 for outside. Both exceed the stage threshold of 0, so the window is detected either way. A
  // total error of 200000 gives the divisor (200000 + 50) / 102400 = 1, which leaves the leaf
  // value undivided.
  NUInt TotalFor(NInt low, NUInt width) {
    CascadeModelData model;
    model.windowWidth = 4;
    model.windowHeight = 4;
    model.featureCounts = {1};
    model.thresholds = {0};
    model.totalErrors = {200000};
    // Zero initialisation puts the feature at the window's origin. Each half covers 4 x 2 = 8
    // pixels with sums of 800 and 320, so the value 60 is the difference of the means, not of the
    // sums.
    NleCalcFeature geometry{};
    geometry.Type = 20;
    geometry.Sizes[0] = 4;
    geometry.Sizes[1] = 2;
    geometry.Sizes[2] = 2;
    model.calcFeatures = {geometry};
    model.hiddenFeatures = {{20, 8, low, width, 2, 1}};
    // Each call needs a new classifier, since a model can be bound to one just once.
    const ClassifierPtr classifier = facetest::MakeClassifier(640, 480);
    EXPECT_EQ(model.BindTo(classifier.get()), N_OK);
    EXPECT_EQ(NleCascadeClassifierSetIntegral(classifier.get(), integral_.get(), 7, 7, 0, 0, 1.0f,
                                              2.0f, 1.0f),
              N_OK);
    DetectionList detected;
    EXPECT_EQ(NleCascadeClassifierEvaluate(classifier.get(), 0, nullptr, &detected.list, nullptr),
              N_OK);
    EXPECT_EQ(detected.list.Count, 1);
    // The fallback 0 equals neither expected leaf, so a missing window also fails the caller's
    // comparison.
    return detected.list.Count == 1 ? detected.list.Items[0].Score : 0;
  }

  void SetUp() override {
    std::vector<uint8_t> pixels(36, 0);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) pixels[y * 6 + x] = y < 2 ? 100 : 40;
    }
    const auto image = facetest::MakeGrayImage(6, 6, pixels);
    NleIntegralEntry* integral = nullptr;
    ASSERT_EQ(NleComputeIntegralImage(image.get(), 0, 0, &integral), N_OK);
    integral_.reset(integral);
  }

  IntegralPtr integral_;
};

// A value is inside when value - Low, taken as an unsigned 32-bit number, is at most Width. With
// Low 50 the difference is 10, inside for Width 10 and outside for Width 9. With Low 61 it wraps
// to 4294967295, which only the largest Width reaches.
TEST_F(IntervalTest, BothEndsAreInsideAndValuesBelowLowWrap) {
  constexpr NUInt kInside = 2, kOutside = 1;
  struct Case {
    NInt low;
    NUInt width;
    NUInt total;
  };
  const Case cases[] = {
      {60, 0, kInside},                  // the value is Low
      {61, 0, kOutside},                 // one below Low
      {50, 10, kInside},                 // the value is Low + Width
      {50, 9, kOutside},                 // one past Low + Width
      {61, UINT32_MAX, kInside},         // 60 - 61 wraps to UINT32_MAX
      {61, UINT32_MAX - 1, kOutside},
      {INT32_MIN, UINT32_MAX, kInside},  // every value
  };
  for (const Case& c : cases) EXPECT_EQ(TotalFor(c.low, c.width), c.total) << c.low << " " << c.width;
}

// A stage sum equal to the stage threshold rejects the window; a unit above
// it passes.
TEST(CascadeEvaluate, RejectsAWindowWhoseStageSumEqualsTheThreshold) {
  facetest::ExpectStageTiesRejected(nle::ModelEntry(0, facetest::kStageTieCascade, nullptr));
}

// Supplies a model that accepts every window, so an empty result in these tests comes from the
// region or the arguments and not from the cascade.
class EvaluateArgumentsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(7);
    facetest::RandomCascadeOptions options;
    options.windowWidth = options.windowHeight = 6;
    options.stageSizes = {2};
    model_ = facetest::MakeRandomCascade(rng, options);
    // Every window passes.
    model_.thresholds[0] = 0;
    // Equal leaves make the feature values irrelevant: the two features sum to 2, above the
    // threshold of 0.
    for (auto& hidden : model_.hiddenFeatures) hidden.InsideValue = hidden.OutsideValue = 1;
    classifier_ = facetest::MakeClassifier(640, 480);
    ASSERT_EQ(model_.BindTo(classifier_.get()), N_OK);
    const auto image = facetest::MakeGrayImage(16, 16, std::vector<uint8_t>(256, 9));
    NleIntegralEntry* integral = nullptr;
    ASSERT_EQ(NleComputeIntegralImage(image.get(), 2, 2, &integral), N_OK);
    integral_.reset(integral);
    // The stride and row count are 16 + 2 * 2 + 1 = 21.
    ASSERT_EQ(NleCascadeClassifierSetIntegral(classifier_.get(), integral, 21, 21, 2, 2, 1.0f, 1.5f,
                                              2.0f),
              N_OK);
    // The region test reads Scales[0], so the fixture has to stop here if no scale was built.
    ASSERT_GT(classifier_->ScaleCount, 0);
  }

  CascadeModelData model_;
  ClassifierPtr classifier_;
  IntegralPtr integral_;
};

TEST_F(EvaluateArgumentsTest, ARegionOutsideTheScaleRangesTouchesNothing) {
  const NleScaleInfo& scale = classifier_->Scales[0];
  const NleRegion regions[] = {
      {scale.XEnd + 1, scale.YMin, 5, 5},        // right of the columns
      {scale.XMin, scale.YMin - 10, 5, 4},       // above the rows
      {scale.XMin, scale.YMin, -3, 5},           // a negative width
  };
  // Having no window to scan counts as success: the call returns N_OK and leaves both outputs
  // alone.
  for (const NleRegion& region : regions) {
    DetectionList detected;
    NleDetection best{1, 2, 3, 4, 5, 6, 7, 0};
    EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), 0, &region, &detected.list, &best),
              N_OK);
    EXPECT_EQ(detected.list.Count, 0);
    EXPECT_EQ(FieldsOf(best), FieldsOf(NleDetection{1, 2, 3, 4, 5, 6, 7, 0}));
  }
}

TEST_F(EvaluateArgumentsTest, RefusesWhatItCannotScan) {
  DetectionList detected;
  EXPECT_EQ(NleCascadeClassifierEvaluate(nullptr, 0, nullptr, &detected.list, nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pClassifier is NULL", u"pClassifier");

  // Valid indices run from 0 to ScaleCount - 1, so these are the nearest values outside on either
  // side.
  for (const NInt k : {-1, classifier_->ScaleCount}) {
    EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), k, nullptr, &detected.list, nullptr),
              N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"scaleIndex is out of range", u"scaleIndex");
  }
  EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), 0, nullptr, nullptr, nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"detected is NULL", u"detected");

  // Appending to a list of negative count.
  detected.list.Count = -1;
  EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), 0, nullptr, &detected.list, nullptr),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"(*detected).Count is less than zero",
                    u"(*detected).Count");
  // Restored so that the last call below fails for its own reason and not for the count.
  detected.list.Count = 0;

  // Scales without an integral image to read.
  ASSERT_EQ(NleCascadeClassifierSetIntegral(classifier_.get(), nullptr, 21, 21, 2, 2, 1.0f, 1.5f,
                                            2.0f),
            N_OK);
  // The geometry equals the one from SetUp, so the scale tables stay and index 0 is still in
  // range; what fails is the absent integral image.
  EXPECT_EQ(NleCascadeClassifierEvaluate(classifier_.get(), 0, nullptr, &detected.list, nullptr),
            N_E_FAILED);
}

}  // namespace
