// Real photos through the whole face road: templates from single photos,
// and streams of a photo held still before the camera and of a live face.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "biorecords/NRecordLayouts.h"
#include "NleExtraction.h"
#include "common/ObjectOwner.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "facetest/LiveFrames.h"
#include "support/SharedData.h"
#include "support/TempDirectory.h"

namespace nle {
namespace {

using facetest::ExtractorPtr;
using nfeatures::ObjectOwner;

// The subrecord count of a template that holds one record, -1 otherwise.
NInt SubrecordCountOfOnlyRecord(const ObjectOwner& result) {
  const auto* pTemplate = reinterpret_cast<const NLTemplate*>(result.get());
  if (pTemplate == nullptr || pTemplate->Records.Count != 1) return -1;
  const auto* pRecord = reinterpret_cast<const NLRecord*>(pTemplate->Records.Items[0]);
  EXPECT_EQ(pRecord->SubrecordSize, 2268);
  EXPECT_EQ(pRecord->CbeffProductType, 0x0302);
  return pRecord->Subrecords.Count;
}

// NleExtract on the image: its status, and its template in result.
NleExtractionStatus Extract(HNLExtractor hExtractor, HNImage hImage, ObjectOwner& result) {
  NleDetectionDetails details{};
  NleExtractionStatus status = nleesNone;
  HNLTemplate hTemplate = nullptr;
  EXPECT_EQ(NleExtract(hExtractor, hImage, &details, &status, &hTemplate), N_OK);
  result.reset(hTemplate);
  return status;
}

// A stream over the frames: the last frame's status, base frame index and
// template.
NleExtractionStatus RunStream(HNLExtractor hExtractor, const std::vector<ObjectOwner>& frames,
                              NInt* pBaseFrameIndex, ObjectOwner& result) {
  EXPECT_EQ(NleExtractStart(hExtractor, static_cast<NInt>(frames.size())), N_OK);
  NleExtractionStatus status = nleesNone;
  HNLTemplate hTemplate = nullptr;
  for (const ObjectOwner& frame : frames) {
    NleDetectionDetails details{};
    EXPECT_EQ(
        NleExtractNextEx(hExtractor, frame.get(), &details, pBaseFrameIndex, &hTemplate, &status),
        N_OK);
  }
  result.reset(hTemplate);
  return status;
}

// A photo of one frontal face, 512 x 512.
class AstronautFaceRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA("faces/astronaut.png");
    const facetest::Photo astronaut =
        facetest::LoadPhoto(testsupport::SharedDataPath("faces/astronaut.png"));
    ASSERT_FALSE(astronaut.pixels.empty());
    image_ = facetest::DrawFrame(astronaut.width, astronaut.height,
                                 [&](NUInt x, NUInt y) { return astronaut.At(x, y); });
  }

  ObjectOwner image_;
};

TEST_F(AstronautFaceRoad, ExtractGivesOneRecordOfTheTemplateSize) {
  struct Case {
    NleTemplateSize size;
    NBool compress;
    NInt subrecords;
  };
  const std::vector<Case> cases = {
      {nletsSmall, 0, 1}, {nletsLarge, 0, 9}, {nletsVeryLarge, 0, 25}, {nletsLarge, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << (c.compress ? " compressed" : ""));
    const ExtractorPtr extractor = facetest::MakeExtractor();
    ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_TEMPLATE_SIZE, c.size), N_OK);
    ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_COMPRESS, c.compress), N_OK);
    ObjectOwner result;
    EXPECT_EQ(Extract(extractor.get(), image_.get(), result), nleesTemplateCreated);
    EXPECT_EQ(SubrecordCountOfOnlyRecord(result), c.subrecords);
  }
}

TEST_F(AstronautFaceRoad, AFaceBelowTheQualityThresholdGivesNoTemplate) {
  const ExtractorPtr extractor = facetest::MakeExtractor();
  ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_FACE_QUALITY_THRESHOLD, 255), N_OK);
  ObjectOwner result;
  const NleExtractionStatus status = Extract(extractor.get(), image_.get(), result);
  EXPECT_TRUE(status == nleesCountQualityTooLow || status == nleesConstantsQualityTooLow ||
              status == nleesSharpnessQualityTooLow)
      << status;
  EXPECT_EQ(result, nullptr);
}

// The lit-face photos, taken out of their archive once for the suite.
class LitFaceRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<testsupport::TempDirectory>();
    photos_ = facetest::UnpackLitFaces(testsupport::SharedDataPath(facetest::kLitFacesArchive),
                                       folder_->Folder());
  }
  static void TearDownTestSuite() {
    photos_.clear();
    folder_.reset();
  }
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA(facetest::kLitFacesArchive);
    ASSERT_EQ(photos_.size(), static_cast<std::size_t>(facetest::kLiveFrameCount));
  }

  static inline std::unique_ptr<testsupport::TempDirectory> folder_;
  static inline std::vector<facetest::Photo> photos_;
};

TEST_F(LitFaceRoad, ExtractCodesAFaceUnderEachLight) {
  const ExtractorPtr extractor = facetest::MakeExtractor();
  // Front, side and low side light. The detector misses this face lit from
  // straight below (frames 3 and 4), which is a matter of its cascades.
  for (const int frame : {0, 6, 10}) {
    SCOPED_TRACE(facetest::kLitFaces[frame]);
    ObjectOwner result;
    EXPECT_EQ(Extract(extractor.get(), facetest::FaceOnScene(photos_[frame], 0, 0).get(), result),
              nleesTemplateCreated);
    EXPECT_EQ(SubrecordCountOfOnlyRecord(result), 9);
  }
}

TEST_F(LitFaceRoad, APhotoHeldStillFailsTheLivenessCheckWhileALiveFacePasses) {
  const ExtractorPtr extractor = facetest::MakeExtractor();
  ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_USE_LIVENESS_CHECK, 1), N_OK);
  ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_LIVENESS_THRESHOLD,
                                facetest::kLiveFramesLivenessThreshold),
            N_OK);
  NInt base = 0;
  ObjectOwner held;
  EXPECT_EQ(RunStream(extractor.get(), facetest::StillFrames(photos_), &base, held),
            nleesLivenessCheckFailed);
  EXPECT_EQ(base, -1);
  EXPECT_EQ(held, nullptr);

  // Compressed to Medium: the frames' small templates are not compressed,
  // which would fail them, while the voted template is. A translation type
  // set on its own gives way to the TemplateSize row at the first frame.
  ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_COMPRESS, 1), N_OK);
  ASSERT_EQ(
      facetest::SetNumber(extractor.get(), NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE, nletsMedium),
      N_OK);
  ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_SIDE_TRANSL_TYPE, -1), N_OK);
  ObjectOwner live;
  EXPECT_EQ(RunStream(extractor.get(), facetest::LiveFrames(photos_), &base, live),
            nleesTemplateCreated);
  EXPECT_EQ(base, facetest::kLiveFrameCount - 1);
  EXPECT_EQ(SubrecordCountOfOnlyRecord(live), 5);
  EXPECT_EQ(facetest::GetNumber(extractor.get(), NLE_PARAMETER_SIDE_TRANSL_TYPE), 0);
}

}  // namespace
}  // namespace nle
