/*
 * Checks how a classifier is created and how a model is bound to it: the derived geometry, the
 * stored fields, and the refusals with their messages. Binding validates the arrays first and
 * stores pointers to them afterwards, so after a refusal the tests look for FeatureCounts still
 * being null. Most cases start from one small valid model and spoil a single property of it, so
 * that one rule is responsible for the error.
 */
#include <gtest/gtest.h>

#include <random>

#include "extractors/face/FaceTestSupport.h"
#include "facetest/RandomCascade.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::CascadeModelData;
using facetest::ClassifierPtr;

// The fixed seed gives the same model on each call: a 10 x 8 window and 2 + 3 = 5 features. The
// cases below depend on these numbers when they index features or go past the window.
CascadeModelData SmallModel() {
  std::mt19937 rng(4106);
  facetest::RandomCascadeOptions options;
  options.windowWidth = 10;
  options.windowHeight = 8;
  options.stageSizes = {2, 3};
  return facetest::MakeRandomCascade(rng, options);
}

// 640 / 8 = 80 and 480 / 8 = 60 are added on both sides, plus one extra column and row: 640 + 160
// + 1 = 801 and 480 + 120 + 1 = 601.
TEST(CascadeClassifierCreate, BordersAreAnEighthOfEachSide) {
  const ClassifierPtr classifier = facetest::MakeClassifier(640, 480);
  EXPECT_EQ(classifier->ImageWidth, 640u);
  EXPECT_EQ(classifier->BorderX, 80u);
  EXPECT_EQ(classifier->BorderY, 60u);
  EXPECT_EQ(classifier->IntegralStride, 801u);
  EXPECT_EQ(classifier->IntegralRows, 601u);
  EXPECT_EQ(classifier->ScaleCount, 0);
  // There is no evaluator until a model is bound.
  EXPECT_EQ(classifier->Evaluate, nullptr);

  EXPECT_EQ(NleCascadeClassifierCreate(nullptr, 1, 1), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"ppClassifier is NULL", u"ppClassifier");
  // Starts as a non-null alias, so that the check below shows a failed creation clearing the
  // output. The classifier itself is still owned by the smart pointer.
  NleCascadeClassifier* tooLarge = classifier.get();
  EXPECT_EQ(NleCascadeClassifierCreate(&tooLarge, 50000, 50000), N_E_ARGUMENT);
  EXPECT_EQ(tooLarge, nullptr);
  // Freeing null has to be harmless.
  NleCascadeClassifierFree(nullptr);
}

TEST(CascadeClassifierSetModel, StoresTheModelAndItsScoreDivisor) {
  CascadeModelData model = SmallModel();
  model.angle = -150;
  // (102350 + 50) / 102400: the smallest sum that gives a divisor.
  model.totalErrors = {100000, 2350};
  const ClassifierPtr classifier = facetest::MakeClassifier(64, 48);
  ASSERT_EQ(model.BindTo(classifier.get()), N_OK);
  // One less in the total errors would give 102399 / 102400 = 0, which the refusal test below
  // uses.
  EXPECT_EQ(classifier->ScoreDivisor, 1u);
  EXPECT_EQ(classifier->Angle, -150);
  EXPECT_EQ(classifier->FeatureCount, 5u);
  EXPECT_EQ(classifier->StageCount, 2u);
  // Equal addresses show that the array is referenced and not copied, so the model has to outlive
  // the classifier.
  EXPECT_EQ(classifier->CalcFeatures, model.calcFeatures.data());
  EXPECT_EQ(classifier->Evaluate, &NleCascadeClassifierEvaluate);

  // A lambda without captures converts to a plain function pointer. It is not run here; its
  // address is what gets compared.
  const NleCascadeEvaluate own = [](NleCascadeClassifier*, NInt, const NleRegion*,
                                    NList<NleDetection>*, NleDetection*) -> NResult { return 7; };
  // A second classifier is needed because the first already has its model.
  const ClassifierPtr second = facetest::MakeClassifier(64, 48);
  ASSERT_EQ(model.BindTo(second.get(), own), N_OK);
  EXPECT_EQ(second->Evaluate, own);
}

// Each case supplies one more valid pointer than the one before, so the reported parameter is the
// first null one in the order of the signature.
TEST(CascadeClassifierSetModel, RefusesNullArraysInOrder) {
  const CascadeModelData model = SmallModel();
  const ClassifierPtr classifier = facetest::MakeClassifier(64, 48);
  const NUInt* counts = model.featureCounts.data();
  const NUInt* thresholds = model.thresholds.data();
  const NUInt* totals = model.totalErrors.data();
  const NleCalcFeature* calc = model.calcFeatures.data();
  const NleHiddenFeature* hidden = model.hiddenFeatures.data();
  struct Case {
    NleCascadeClassifier* classifier;
    const NUInt* counts;
    const NUInt* thresholds;
    const NUInt* totals;
    const NleCalcFeature* calc;
    const NleHiddenFeature* hidden;
    const char16_t* message;
    const char16_t* param;
  };
  NleCascadeClassifier* c = classifier.get();
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u"pClassifier is NULL", u"pClassifier"},
      {c, nullptr, nullptr, nullptr, nullptr, nullptr, u"pFeatureCounts is NULL", u"pFeatureCounts"},
      {c, counts, nullptr, nullptr, nullptr, nullptr, u"pThresholds is NULL", u"pThresholds"},
      {c, counts, thresholds, nullptr, nullptr, nullptr, u"pTotalErrors is NULL", u"pTotalErrors"},
      {c, counts, thresholds, totals, nullptr, nullptr, u"pCalcFeatures is NULL", u"pCalcFeatures"},
      {c, counts, thresholds, totals, calc, nullptr, u"pHiddenFeatures is NULL",
       u"pHiddenFeatures"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(NleCascadeClassifierSetModel(k.classifier, 0, 10, 8, 5, 2, k.counts, k.thresholds,
                                           k.totals, k.calc, k.hidden, nullptr),
              N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, k.message, k.param);
  }
  EXPECT_EQ(classifier->FeatureCounts, nullptr);
  // The same classifier accepts the complete set, so the refusals before it left no model behind.
  // The null evaluator at the end is allowed and is not among the refused pointers.
  EXPECT_EQ(NleCascadeClassifierSetModel(c, 0, 10, 8, 5, 2, counts, thresholds, totals, calc,
                                         hidden, nullptr),
            N_OK);
}

// Models that scaling or evaluation could not stay inside the tables and the
// integral image with, and a model whose scores cannot be normalised.
TEST(CascadeClassifierSetModel, RefusesModelsItCannotEvaluate) {
  struct Case {
    const char* name;
    void (*breakModel)(CascadeModelData&);
    const char16_t* message;
    const char16_t* param;
  };
  // The numbers sit just past each limit: 100000 + 2349 + 50 = 102399 divides to 0, and stages of
  // 2 + 4 features do not match the 5 features of the model.
  const Case cases[] = {
      {"divisor 0", [](CascadeModelData& m) { m.totalErrors = {100000, 2349}; },
       u"pTotalErrors give a ScoreDivisor of 0", u"pTotalErrors"},
      {"no window width", [](CascadeModelData& m) { m.windowWidth = 0; }, u"windowWidth is zero",
       u"windowWidth"},
      {"no window height", [](CascadeModelData& m) { m.windowHeight = 0; }, u"windowHeight is zero",
       u"windowHeight"},
      {"stages hold more", [](CascadeModelData& m) { m.featureCounts[1] = 4; },
       u"pFeatureCounts do not add up to featureCount", u"pFeatureCounts"},
      {"unknown type",
       [](CascadeModelData& m) { m.calcFeatures[3].Type = m.hiddenFeatures[3].Type = 22; },
       u"pCalcFeatures holds an unknown feature type", u"pCalcFeatures"},
      {"decision of another type",
       [](CascadeModelData& m) {
         // Picks whichever of the two types the random feature does not have, so the mismatch
         // holds for any seed.
         m.hiddenFeatures[1].Type = m.calcFeatures[1].Type == 20 ? 21 : 20;
       },
       u"pHiddenFeatures does not match pCalcFeatures", u"pHiddenFeatures"},
      {"wrong corner count", [](CascadeModelData& m) { m.hiddenFeatures[4].CornerCount += 4; },
       u"pHiddenFeatures does not match pCalcFeatures", u"pHiddenFeatures"},
      {"past the window",
       [](CascadeModelData& m) {
         m.calcFeatures[0] = {0, 21, 7, 0, {2, 2, 3}, {}};  // columns 7 .. 10 of 10
         // The hidden feature is adjusted to the new geometry; otherwise the mismatch rule could
         // refuse the model before the window rule is reached.
         m.hiddenFeatures[0].Type = 21;
         m.hiddenFeatures[0].CornerCount = 8;
       },
       u"pCalcFeatures holds a feature outside the window", u"pCalcFeatures"},
      {"no area",
       [](CascadeModelData& m) {
         m.calcFeatures[0] = {0, 50, 0, 0, {0, 2, 0, 0, 2, 0}, {}};  // a surround of width 0
         // Type and corner count are kept consistent here too, leaving the empty area as the sole
         // defect.
         m.hiddenFeatures[0].Type = 50;
         m.hiddenFeatures[0].CornerCount = 8;
       },
       u"pCalcFeatures holds a feature of no area", u"pCalcFeatures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model and classifier per case keep one broken property from leaking into the next.
    CascadeModelData model = SmallModel();
    c.breakModel(model);
    const ClassifierPtr classifier = facetest::MakeClassifier(64, 48);
    EXPECT_EQ(model.BindTo(classifier.get()), N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT, c.message, c.param);
    EXPECT_EQ(classifier->FeatureCounts, nullptr);
  }
}

// Scale tables are built for one model.
TEST(CascadeClassifierSetModel, AModelIsSetOnce) {
  const CascadeModelData model = SmallModel();
  const ClassifierPtr classifier = facetest::MakeClassifier(64, 48);
  ASSERT_EQ(model.BindTo(classifier.get()), N_OK);
  // Even the identical model is refused. The error names no parameter because the classifier's
  // state is at fault, not an argument.
  EXPECT_EQ(model.BindTo(classifier.get()), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"pClassifier already has a model", u"");
}

}  // namespace
