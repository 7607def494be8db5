#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "extractors/face/DetectorTestSupport.h"
#include "extractors/face/ExtractionTestSupport.h"

namespace {

using facetest::DetectionList;
using facetest::FieldsOf;
using facetest::MakeGrayImage;
using facetest::Script;
using facetest::SyntheticDetector;
using facetest::SyntheticModel;

constexpr NUInt kPasses = 0;
constexpr NUInt kNeverPasses = UINT32_MAX;
// Raw scores above and at the early-stop threshold of the synthetic models
// with the stored ConfidenceThreshold 50: 10 x 50 x 1024.
constexpr NUInt kConfident = 600000;
constexpr NUInt kNotConfident = 512000;

facetest::ImagePtr GrayScene(NUInt width = 200, NUInt height = 150) {
  return MakeGrayImage(width, height, std::vector<uint8_t>(std::size_t{width} * height, 100));
}

std::vector<facetest::CascadeModelData> Models(std::initializer_list<NShort> angles) {
  std::vector<facetest::CascadeModelData> models;
  for (const NShort angle : angles) models.push_back(SyntheticModel(angle, {1000}, {kPasses}));
  return models;
}

// A window of size pixels at (x, y) of the 200 x 150 scene, in the
// integral-image coordinates of its zero borders (66 and 50 pixels).
NleDetection Window(NInt x, NInt y, NInt size, NUInt score) {
  return {66 + x, 50 + y, size, size, 0, 0, 0, score};
}

// The number of scales of the scene, from a first scan.
NInt ScaleCountOf(SyntheticDetector& detector) {
  DetectionList faces;
  const auto scene = GrayScene();
  EXPECT_EQ(detector.Detect(scene.get(), false, faces), N_OK);
  for (NInt i = 0; i < detector.params.ClassifierCount; ++i) detector.ScriptOf(i).scanned.clear();
  return detector.Classifier(0).ScaleCount;
}

TEST(FaceDetector, RefusesMissingArguments) {
  SyntheticDetector detector(Models({0}));
  const auto scene = GrayScene();
  DetectionList faces;
  NleFaceParams noClassifiers = detector.params;
  noClassifiers.ClassifierCount = 0;
  NleFaceParams nullClassifiers = detector.params;
  nullClassifiers.Classifiers = nullptr;
  facetest::ExpectRefusals({
      {"no image", [&] { return NleDetectFacesInternal(nullptr, &detector.params, 0, &faces.list); },
       N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"no classifiers",
       [&] { return NleDetectFacesInternal(scene.get(), &noClassifiers, 0, &faces.list); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"pParams->ClassifierCount is out of range",
       u"pParams->ClassifierCount"},
      {"a null classifier array",
       [&] { return NleDetectFacesInternal(scene.get(), &nullClassifiers, 0, &faces.list); },
       N_E_ARGUMENT_NULL, u"pParams->Classifiers is NULL", u"pParams->Classifiers"},
      {"no list", [&] { return NleDetectFacesInternal(scene.get(), &detector.params, 0, nullptr); },
       N_E_ARGUMENT_NULL, u"pFaces is NULL", u"pFaces"},
  });
}

// A window's face box is its middle two thirds in input pixels, whether the
// scan ran on the input (MinScale below 4) or on the input halved.
TEST(FaceDetector, WindowsBecomeFaceBoxesOfTheInputImage) {
  const struct {
    float minScale;
    NleDetection window;
    float firstScale;
  } cases[] = {
      {1.0f, Window(30, 20, 60, kConfident), 1.0f},
      // Halved: 100 x 75 with borders 33 and 25.
      {4.0f, {33 + 15, 25 + 10, 30, 30, 0, 0, 0, kConfident}, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minScale);
    SyntheticDetector detector(Models({30}), true);
    detector.params.MinScale = c.minScale;
    detector.params.MaxScale = 100.0f;
    detector.ScriptOf(0).windows[1] = {c.window};
    DetectionList faces;
    const auto scene = GrayScene();
    ASSERT_EQ(detector.Detect(scene.get(), false, faces), N_OK);
    EXPECT_EQ(FieldsOf(faces.Items()),
              FieldsOf(std::vector<NleDetection>{NleDetection{40, 30, 40, 40, 0, 0, 30, (kConfident + 5) / 10}}));
    EXPECT_EQ(detector.Classifier(0).Scales[0].Scale, c.firstScale);
    EXPECT_EQ(detector.Classifier(0).Integral, nullptr) << "the freed integral image is kept";
  }
}

// A scene too small for any window gives the zero best record of the first
// classifier, at minus the border of the scanned image times the factor.
TEST(FaceDetector, ImageWithoutScalesGivesTheZeroRecordOfTheFirstClassifier) {
  const struct {
    float minScale;
    NInt corner;
  } cases[] = {{3.99f, -13}, {4.0f, -2 * 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minScale);
    SyntheticDetector detector(Models({-30, 30}));
    detector.params.MinScale = c.minScale;
    DetectionList faces;
    ASSERT_EQ(detector.Detect(GrayScene(40, 40).get(), false, faces), N_OK);
    EXPECT_EQ(FieldsOf(faces.Items()),
              FieldsOf(std::vector<NleDetection>{NleDetection{c.corner, c.corner, 0, 0, 0, 0, -30, 0}}));
  }
}

// No window passes the second stage: the result is the best first-stage
// window, the first one of the largest scale, of the classifier with the
// higher first-stage sum (the first on ties).
TEST(FaceDetector, SceneWithoutFacesGivesTheBestPartialWindow) {
  const struct {
    const char* name;
    NUInt firstSum, secondSum;
    NShort roll;
    NUInt score;
  } cases[] = {
      {"the second classifier's window is better", 300000, 400000, 60, 40000},
      {"ties go to the first classifier", 300000, 300000, 0, 30000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticDetector detector(
        {SyntheticModel(0, {c.firstSum, 5}, {kPasses, kNeverPasses}),
         SyntheticModel(60, {c.secondSum, 5}, {kPasses, kNeverPasses})});
    DetectionList faces;
    ASSERT_EQ(detector.Detect(GrayScene().get(), false, faces), N_OK);
    const NleCascadeClassifier& classifier = detector.Classifier(0);
    const NleScaleInfo& largest = classifier.Scales[classifier.ScaleCount - 1];
    const auto size = static_cast<NInt>(largest.WindowWidth);
    const NleDetection expected{largest.XMin - 66 + (size + 3) / 6,
                                largest.YMin - 50 + (size + 3) / 6,
                                size - (size + 1) / 3,
                                size - (size + 1) / 3,
                                0,
                                0,
                                c.roll,
                                c.score};
    EXPECT_EQ(FieldsOf(faces.Items()), FieldsOf(std::vector<NleDetection>{expected}));
  }
}

TEST(FaceDetector, EarlyStopEndsAtTheFirstEmptyScaleAfterThreeConfidentWindows) {
  const NleDetection confident = Window(10, 10, 40, kConfident);
  const NleDetection unconfident = Window(10, 10, 40, kNotConfident);
  const struct {
    const char* name;
    bool favorLargest;
    // Windows per scale below the largest (index 0 = the largest).
    std::vector<std::vector<NleDetection>> first, second;
    // How many scales each classifier scans; -1 for all.
    int firstScanned, secondScanned;
  } cases[] = {
      {"the second stops at its first empty scale at or below the first's stop", true,
       {{confident}, {confident, confident, confident}, {}, {confident}},
       {{}, {confident}, {confident}, {}},
       3, 4},
      {"windows at the threshold are not confident", true,
       {{}, {confident, confident, unconfident}, {}, {confident}},
       {},
       -1, -1},
      {"without favouring the largest face every scale is scanned", false,
       {{confident}, {confident, confident, confident}, {}, {confident}},
       {{}, {confident}, {confident}, {}},
       -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticDetector detector(Models({0, 30}), true);
    const NInt count = ScaleCountOf(detector);
    ASSERT_GE(count, 6);
    for (std::size_t k = 0; k < c.first.size(); ++k) detector.ScriptOf(0).windows[count - 1 - k] = c.first[k];
    for (std::size_t k = 0; k < c.second.size(); ++k) detector.ScriptOf(1).windows[count - 1 - k] = c.second[k];
    DetectionList faces;
    ASSERT_EQ(detector.Detect(GrayScene().get(), c.favorLargest, faces), N_OK);
    const auto scansOf = [count](int scanned) {
      std::vector<NInt> scales;
      for (NInt k = count - 1; k >= 0 && (scanned < 0 || NInt(scales.size()) < scanned); --k) scales.push_back(k);
      return scales;
    };
    EXPECT_EQ(detector.ScriptOf(0).scanned, scansOf(c.firstScanned));
    EXPECT_EQ(detector.ScriptOf(1).scanned, scansOf(c.secondScanned));
  }
}

// Each classifier's windows merge alike (no weights); the classifiers' boxes
// then merge with their rolls.
TEST(FaceDetector, BoxesMergePerClassifierThenAcrossClassifiers) {
  const struct {
    const char* name;
    NShort secondAngle;
    std::vector<NleDetection> expected;
  } cases[] = {
      // Weights 79 and 101 pull the roll from 15 to 17 degrees.
      {"neighbouring classifiers merge", 30, {{43, 33, 40, 40, 0, 0, 17, 80000}}},
      // 60 degrees apart: no merge, and the lower-scored overlapping box goes.
      {"classifiers 60 degrees apart keep the better box", 60, {{43, 33, 40, 40, 0, 0, 60, 80000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticDetector detector(Models({0, c.secondAngle}), true);
    const NInt count = ScaleCountOf(detector);
    // Boxes at X 40 and 46 (mean 43) with different scores: the mean is not
    // weighted within a classifier.
    detector.ScriptOf(0).windows[count - 1] = {Window(30, 20, 60, 700000), Window(36, 26, 60, 600000)};
    detector.ScriptOf(1).windows[count - 1] = {Window(30, 20, 60, 800000), Window(36, 26, 60, 700000)};
    DetectionList faces;
    ASSERT_EQ(detector.Detect(GrayScene().get(), false, faces), N_OK);
    EXPECT_EQ(FieldsOf(faces.Items()), FieldsOf(c.expected));
  }
}

TEST(FaceDetector, ItemsAlreadyInTheListTakePartAndPreventTheFallback) {
  const NleDetection given{40, 30, 40, 40, 0, 0, 0, 70000};
  const struct {
    const char* name;
    std::vector<NleDetection> windows;
    std::vector<NleDetection> expected;
  } cases[] = {
      {"nothing found: the item alone, no fallback", {}, {given}},
      {"a box far away: both, the item first",
       {Window(130, 80, 60, 600000)},
       {given, {140, 90, 40, 40, 0, 0, 0, 60000}}},
      {"a near box: merged by Score weights",
       {Window(36, 26, 60, 800000)},
       {{(40 * 79 + 46 * 101) / 180, (30 * 79 + 36 * 101) / 180, 40, 40, 0, 0, 0, 80000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticDetector detector(Models({0}), true);
    const NInt count = ScaleCountOf(detector);
    detector.ScriptOf(0).windows[count - 1] = c.windows;
    DetectionList faces;
    ASSERT_EQ(N_LIST_ADD(faces.list, given), N_OK);
    ASSERT_EQ(detector.Detect(GrayScene().get(), false, faces), N_OK);
    EXPECT_EQ(FieldsOf(faces.Items()), FieldsOf(c.expected));
  }
}

}  // namespace
