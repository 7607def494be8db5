/*
 * Tests the exports that find faces in a gray image and turn window scores into confidences. Apart
 * from the argument checks, the detection tests use no trained model: a synthetic detector is lent
 * to a real extractor and reports scripted windows, so the positions, widths and scores are known
 * in advance. A test sets threshold and preference on the extractor, runs the export and compares
 * what comes out. The lent classifiers must be taken back before the extractor is destroyed, and
 * arrays returned by NleDetectFaces are freed by the test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "NleFaceDetection.h"
#include "common/ExtractorTexts.h"
#include "extractors/face/DetectorTestSupport.h"
#include "extractors/face/ExtractionTestSupport.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "face/api/FaceConfidence.h"

namespace {

using facetest::MakeGrayImage;
using facetest::SyntheticDetector;
using facetest::SyntheticModel;

// Raw window score of a confidence for the synthetic models (ScoreDivisor
// 10): confidence c is Score / 1024 = 25 + c / 2.
constexpr NUInt RawScoreOf(double confidence) {
  // A confidence of 60 gives (25 + 30) * 1024 = 56320, and with the divisor 10 a raw score of
  // 563200. The conversion to an integer comes before the multiplication, so a fraction would be
  // cut off first.
  return static_cast<NUInt>((25 + confidence / 2) * 1024) * facetest::kSyntheticScoreDivisor;
}

// The vector must hold 200 * 150 = 30000 pixels. They are all equal, so the picture itself
// contributes no face.
facetest::ImagePtr GrayScene() { return MakeGrayImage(200, 150, std::vector<uint8_t>(30000, 100)); }

// An extractor whose detector is a synthetic one with scripted windows for
// the 200 x 150 scene: its own classifiers come back before it is freed.
class ScriptedExtractor {
 public:
  explicit ScriptedExtractor(std::vector<NleDetection> windows)
      : detector_({SyntheticModel(0, {1000}, {0})}, true) {
    NleFaceParams& face = facetest::FieldsOf(extractor_).Face;
    // Saves the whole structure before any field is replaced, because the destructor puts it back
    // as a whole.
    own_ = face;
    // The extractor now points at classifiers that detector_ owns. The scales and the ratio step
    // come along with them; the threshold and the preference for large faces stay the extractor's
    // own until a test changes them.
    face.ClassifierCount = detector_.params.ClassifierCount;
    face.Classifiers = detector_.params.Classifiers;
    face.MinScale = detector_.params.MinScale;
    face.ImageRatioStep = detector_.params.ImageRatioStep;
    face.MaxScale = detector_.params.MaxScale;
    detector_.ScriptOf(0).windows[0] = std::move(windows);
  }
  // Runs before the members are destroyed. At that point the extractor gets its own classifiers
  // back, so it does not free those of detector_ and does not lose its own. Changes made through
  // Face() are undone as well.
  ~ScriptedExtractor() { facetest::FieldsOf(extractor_).Face = own_; }

  HNLExtractor Get() const { return extractor_.get(); }
  NleFaceParams& Face() { return facetest::FieldsOf(extractor_).Face; }

 private:
  // Declared before detector_ and so destroyed after it; by then it no longer refers to the
  // detector's classifiers.
  facetest::ExtractorPtr extractor_ = facetest::MakeExtractor();
  SyntheticDetector detector_;
  NleFaceParams own_{};
};

// A window of the scene whose face box is 40 pixels wide at (x, y).
NleDetection WindowOf(NInt x, NInt y, double confidence, NInt width = 60) {
  // Windows are counted from a point 66 pixels left of and 50 above the image. The face box is two
  // thirds of the window and centred in it: for x = 100 and width 60 the window starts at 166, and
  // the box at 166 - 66 + 10 = 110 with width 40.
  return {66 + x, 50 + y, width, width, 0, 0, 0, RawScoreOf(confidence)};
}

// A count of 0 never touches the pointer, so a null array is accepted.
std::vector<double> ConfidencesOf(const NleFace* faces, NInt count) {
  std::vector<double> confidences;
  for (NInt i = 0; i < count; ++i) confidences.push_back(faces[i].Confidence);
  return confidences;
}

TEST(FaceDetection, RefusesBadArguments) {
  const auto extractor = facetest::MakeExtractor();
  const auto gray = GrayScene();
  HNImage rgb = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 4, 4, 0, 0, 0, &rgb), N_OK);
  const facetest::ImagePtr rgbImage(rgb);
  const NByte low = 0, high = 200;
  HNImage narrowRange = nullptr;
  ASSERT_EQ(NImageCreateEx(NPF_GRAY8, &low, &high, nullptr, 0, 4, 4, 0, 0, 0, &narrowRange), N_OK);
  const facetest::ImagePtr narrowImage(narrowRange);
  const auto wide = MakeGrayImage(65536, 1, std::vector<uint8_t>(65536, 0));
  NBool detected = 0;
  NleFace face{};
  NInt count = 0;
  NleFace* faces = nullptr;
  NleDetectionDetails details{};
  // A window of no size at the origin, moved into image coordinates, with the smallest confidence;
  // it is what detection itself can report as its fallback.
  const NleFace emptyBox{-66, -50, 0, 0, 0, 0, 0, DBL_EPSILON};
  // The returned call copies the two handles, since these parameters are gone when it runs, and
  // refers to the result variables, which live until the end of the test.
  const auto detectFace = [&](HNLExtractor hExtractor, HNImage hImage) {
    return [&detected, &face, hExtractor, hImage] {
      return NleDetectFace(hExtractor, hImage, &detected, &face);
    };
  };
  const HNLExtractor hExtractor = extractor.get();
  // The checks of value range and side length record no parameter name, hence the empty strings in
  // those rows. The image rows are repeated for the other two exports with the RGB image alone.
  facetest::ExpectRefusals({
      {"no extractor", detectFace(nullptr, gray.get()), N_E_ARGUMENT_NULL, u"hExtractor is NULL",
       u"hExtractor"},
      {"an image as the extractor", detectFace(gray.get(), gray.get()), N_E_ARGUMENT,
       u"hExtractor type is not the one that is expected", u"hExtractor"},
      {"no image", detectFace(hExtractor, nullptr), N_E_ARGUMENT_NULL, u"hImage is NULL",
       u"hImage"},
      {"an RGB image", detectFace(hExtractor, rgbImage.get()), N_E_ARGUMENT,
       nfeatures::texts::kImageNotGray8, u"hImage"},
      {"a range other than 0..255", detectFace(hExtractor, narrowImage.get()), N_E_ARGUMENT,
       u"The specified hImage has non-default min or max value", u""},
      {"an image wider than 65535", detectFace(hExtractor, wide.get()), N_E_ARGUMENT,
       u"The specified hImage width or height is greater than N_USHORT_MAX", u""},
      {"no detected flag", [&] { return NleDetectFace(hExtractor, gray.get(), nullptr, &face); },
       N_E_ARGUMENT_NULL, u"pDetected is NULL", u"pDetected"},
      {"no face", [&] { return NleDetectFace(hExtractor, gray.get(), &detected, nullptr); },
       N_E_ARGUMENT_NULL, u"pFace is NULL", u"pFace"},
      {"faces: an RGB image", [&] { return NleDetectFaces(hExtractor, rgbImage.get(), &count, &faces); },
       N_E_ARGUMENT, nfeatures::texts::kImageNotGray8, u"hImage"},
      {"no face count", [&] { return NleDetectFaces(hExtractor, gray.get(), nullptr, &faces); },
       N_E_ARGUMENT_NULL, u"pFaceCount is NULL", u"pFaceCount"},
      {"no face array", [&] { return NleDetectFaces(hExtractor, gray.get(), &count, nullptr); },
       N_E_ARGUMENT_NULL, u"pArFaces is NULL", u"pArFaces"},
      {"features: an RGB image",
       [&] { return NleDetectFacialFeatures(hExtractor, rgbImage.get(), &face, &details); },
       N_E_ARGUMENT, nfeatures::texts::kImageNotGray8, u"hImage"},
      {"features: no face",
       [&] { return NleDetectFacialFeatures(hExtractor, gray.get(), nullptr, &details); },
       N_E_ARGUMENT_NULL, u"pFace is NULL", u"pFace"},
      {"features: no details",
       [&] { return NleDetectFacialFeatures(hExtractor, gray.get(), &face, nullptr); },
       N_E_ARGUMENT_NULL, u"pDetectionDetails is NULL", u"pDetectionDetails"},
      {"features: a box without area",
       [&] { return NleDetectFacialFeatures(hExtractor, gray.get(), &emptyBox, &details); },
       N_E_ARGUMENT, u"pFace is invalid", u"pFace"},
  });
  EXPECT_EQ(details.FaceAvailable, 0) << "a refused call must leave the details alone";
}

TEST(FaceDetection, ConfidenceMapsScoresOntoZeroToHundred) {
  const struct {
    NUInt score;
    double confidence;
  } cases[] = {{0, DBL_EPSILON}, {25 * 1024, 0}, {50 * 1024, 50},
               {75 * 1024, 100}, {76 * 1024, 100},         {UINT32_MAX, 100}};
  // A score of 76 * 1024 would give 2 * (76 - 25) = 102 and is cut to 100. Below 25 * 1024 the
  // result is DBL_EPSILON, not a negative number.
  for (const auto& c : cases) EXPECT_EQ(nle::ConfidenceOf(c.score), c.confidence) << c.score;
}

TEST(FaceDetection, AFacelessImageGivesNoFace) {
  ScriptedExtractor extractor({});
  const auto scene = GrayScene();
  // The outputs start with values that a faceless result does not have, here 1 and further down -1
  // and a non-null pointer, so that the export must be seen to write them.
  NBool detected = 1;
  NleFace face{1, 2, 3, 4, 5, 6, 7, 8.0};
  ASSERT_EQ(NleDetectFace(extractor.Get(), scene.get(), &detected, &face), N_OK);
  EXPECT_EQ(detected, 0);
  EXPECT_EQ(face.X, 1) << "the face must stay untouched";
  NInt count = -1;
  NleFace* faces = &face;
  ASSERT_EQ(NleDetectFaces(extractor.Get(), scene.get(), &count, &faces), N_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(faces, nullptr);
}

// With threshold 0 even the driver's fallback counts: a box without size and
// the smallest confidence, which the eye location must refuse.
TEST(FaceDetection, ThresholdZeroReportsTheFallbackBox) {
  ScriptedExtractor extractor({});
  extractor.Face().ConfidenceThreshold = 0;
  NInt count = 0;
  NleFace* faces = nullptr;
  // The temporary scene lives until the end of this statement, long enough for the call; the
  // returned array does not depend on it.
  ASSERT_EQ(NleDetectFaces(extractor.Get(), GrayScene().get(), &count, &faces), N_OK);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(faces[0].Width, 0);
  EXPECT_EQ(faces[0].Confidence, DBL_EPSILON);
  NFree(faces);
}

// NleDetectFaces filters by the threshold and sorts by confidence or by width, while NleDetectFace
// picks the most confident face in either case. The row that sorts by width shows the difference:
// its first face has confidence 70, yet the single best one has 80.
TEST(FaceDetection, FacesAboveTheStoredThresholdInTheirOrder) {
  // Boxes far apart, of widths 40, 60 and 40, confidences 60, 70, 80 and 70.
  const std::vector<NleDetection> windows = {WindowOf(0, 0, 60), WindowOf(100, 0, 70, 90),
                                             WindowOf(0, 90, 80), WindowOf(100, 90, 70)};
  const struct {
    const char* name;
    double threshold;
    bool favorLargest;
    std::vector<double> confidences;
    double best;
  } cases[] = {
      // Equal keys leave the selection sort in reverse order of detection.
      {"most confident first", 50, false, {80, 70, 70, 60}, 80},
      // Equal widths are reshuffled by the selection sort.
      {"widest first", 50, true, {70, 80, 70, 60}, 80},
      {"the stored threshold 65 of the public 80", 65, false, {80, 70, 70}, 80},
      {"the stored threshold 75 of the public 100 keeps 80", 75, false, {80}, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedExtractor extractor(windows);
    // Written directly, on the stored scale, where the stored value is 25 + public / 2: a public
    // 80 becomes 65 and a public 100 becomes 75. A stored 65 therefore drops the face of
    // confidence 60 and keeps both of 70.
    extractor.Face().ConfidenceThreshold = c.threshold;
    extractor.Face().FavorLargestFace = c.favorLargest;
    const auto scene = GrayScene();
    NInt count = 0;
    NleFace* faces = nullptr;
    ASSERT_EQ(NleDetectFaces(extractor.Get(), scene.get(), &count, &faces), N_OK);
    EXPECT_EQ(ConfidencesOf(faces, count), c.confidences);
    if (c.favorLargest) {
      // The window 90 wide gives the box of 60; the other boxes are 40 wide.
      EXPECT_EQ(faces[0].Width, 60);
    }
    NFree(faces);
    NBool detected = 0;
    NleFace face{};
    ASSERT_EQ(NleDetectFace(extractor.Get(), scene.get(), &detected, &face), N_OK);
    EXPECT_EQ(detected, 1);
    EXPECT_EQ(face.Confidence, c.best);
  }
}

// Of two faces of equal confidence the first in the driver's list is the one.
TEST(FaceDetection, TheFirstOfEquallyConfidentFacesIsTheBest) {
  // The window further right and down is scripted first, so the position of the result tells
  // whether list order or place in the image decides.
  ScriptedExtractor extractor({WindowOf(100, 90, 70), WindowOf(0, 0, 70)});
  NBool detected = 0;
  NleFace face{};
  ASSERT_EQ(NleDetectFace(extractor.Get(), GrayScene().get(), &detected, &face), N_OK);
  // The first window starts at (166, 140), which gives 166 - 66 + 10 = 110 and 140 - 50 + 10 =
  // 100. The second would have given (10, 10).
  EXPECT_EQ(std::make_pair(face.X, face.Y), std::make_pair(110, 100));
}

}  // namespace
