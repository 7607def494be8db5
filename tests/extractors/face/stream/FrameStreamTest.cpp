// The bookkeeping of a stream extraction over scripted frame steps: when a
// stream ends and what it reports, what it keeps, and the liveness check's
// path from small templates to one voted record.
#include <gtest/gtest.h>

#include <vector>

#include "nbase/NList.h"
#include "extractors/face/FaceTestSupport.h"
#include "extractors/face/TemplateTestSupport.h"
#include "face/instance/NLExtractorObject.h"
#include "face/stream/FrameFeed.h"
#include "face/stream/StreamLifecycle.h"

namespace nle {
namespace {

using facetest::ImagePtr;
using test::RecordContent;
using test::TemplateHolder;

constexpr uint16_t kProductType = 0x0302;

// What the steps do with one frame, told apart by its first pixel.
struct FrameScript {
  bool face = true;
  NleExtractionStatus status = nleesTemplateCreated;
  // The byte of the frame's small template.
  NByte smallBits = 0;
};

HNLTemplate NewTemplate(NInt subrecords, NInt size, NByte bits) {
  HNLTemplate hTemplate = nullptr;
  EXPECT_EQ(NLTemplateCreate(&hTemplate), N_OK);
  test::AddRecord(hTemplate,
                  RecordContent{test::Subrecords(subrecords, std::vector<NByte>(size, bits)), 200,
                                kProductType});
  return hTemplate;
}

NByte FrameNumberOf(HNImage hImage) {
  void* pixels = nullptr;
  NImageGetPixels(hImage, &pixels);
  return *static_cast<NByte*>(pixels);
}

class ScriptedSteps : public FrameSteps {
 public:
  explicit ScriptedSteps(std::vector<FrameScript> script) : script_(std::move(script)) {}

  NResult DetectFace(HNImage hImage, NBool* pDetected, NleFace* pFace) override {
    *pDetected = Of(hImage).face;
    if (*pDetected) *pFace = NleFace{10, 10, 20, 20, 0, 0, 0, 90.0};
    return N_OK;
  }
  NResult DetectFacialFeatures(HNImage, NleDetectionDetails* pDetails) override {
    pDetails->EyesAvailable = 1;
    return N_OK;
  }
  NResult Extract(HNImage hImage, NleDetectionDetails*, ExtractionSettings settings,
                  NleExtractionStatus* pStatus, HNLTemplate* pHTemplate) override {
    settings_.push_back(settings);
    const NByte frame = FrameNumberOf(hImage);
    if (settings == ExtractionSettings::kChosenFrame) {
      reextracted_.push_back(frame);
      *pStatus = failChosen_ ? nleesSharpnessQualityTooLow : nleesTemplateCreated;
      *pHTemplate = failChosen_ ? nullptr : NewTemplate(9, 8, frame);
      return N_OK;
    }
    *pStatus = Of(hImage).status;
    *pHTemplate = *pStatus == nleesTemplateCreated
                      ? NewTemplate(smallSubrecords_, 4, Of(hImage).smallBits)
                      : nullptr;
    return N_OK;
  }

  std::vector<FrameScript> script_;
  std::vector<ExtractionSettings> settings_;
  std::vector<NByte> reextracted_;
  bool failChosen_ = false;
  NInt smallSubrecords_ = 1;

 private:
  const FrameScript& Of(HNImage hImage) const { return script_.at(FrameNumberOf(hImage)); }
};

// A Stream block as a new extractor holds it, with its lists.
class StreamBlock {
 public:
  StreamBlock() {
    block_.BestRecordCount = 5;
    block_.LivenessThreshold = 50.0;
    block_.MaxRecordsPerTemplate = 4;
    block_.DurationInFrames = -1;
    EXPECT_EQ(nbase::ListInit(block_.Frames), N_OK);
    EXPECT_EQ(nbase::ListInit(block_.Details), N_OK);
    EXPECT_EQ(nbase::ListInit(block_.Templates), N_OK);
  }
  ~StreamBlock() {
    NleReleaseStreamItems(&block_);
    nbase::ListFree(block_.Frames);
    nbase::ListFree(block_.Details);
    nbase::ListFree(block_.Templates);
  }
  StreamBlock(const StreamBlock&) = delete;
  StreamBlock& operator=(const StreamBlock&) = delete;

  NleStreamParams* operator->() { return &block_; }
  NleStreamParams& operator*() { return block_; }

 private:
  NleStreamParams block_{};
};

// What one frame fed gives back.
struct FrameResult {
  NResult result = N_OK;
  NleExtractionStatus status = nleesNone;
  NInt baseFrameIndex = 0;
  HNLTemplate hTemplate = nullptr;
  NleDetectionDetails details{};
};

class FrameStreamTest : public ::testing::Test {
 protected:
  FrameResult Feed(ScriptedSteps& steps, int frame) {
    while (frames_.size() <= static_cast<std::size_t>(frame)) {
      frames_.push_back(facetest::MakeGrayImage(
          8, 8, std::vector<uint8_t>(64, static_cast<uint8_t>(frames_.size()))));
    }
    FrameResult r;
    r.result = FeedFrame(*stream_, steps, frames_[frame].get(), &r.details, &r.baseFrameIndex,
                         &r.hTemplate, &r.status);
    return r;
  }
  // Feeds frames 0 .. count - 1 and returns the last frame's result; every
  // frame before it answers status 0 without a template.
  FrameResult FeedAll(ScriptedSteps& steps, int count) {
    for (int i = 0; i + 1 < count; ++i) {
      const FrameResult r = Feed(steps, i);
      EXPECT_EQ(r.result, N_OK);
      EXPECT_EQ(std::make_tuple(r.status, r.baseFrameIndex, r.hTemplate),
                std::make_tuple(nleesNone, -1, HNLTemplate{nullptr}));
    }
    return Feed(steps, count - 1);
  }
  // The outputs of a last frame that made a template.
  static void ExpectTemplateFrom(const FrameResult& last, NInt lastFrame) {
    EXPECT_EQ(std::make_tuple(last.result, last.status, last.baseFrameIndex),
              std::make_tuple(N_OK, nleesTemplateCreated, lastFrame));
    ASSERT_NE(last.hTemplate, nullptr);
  }

  StreamBlock stream_;
  std::vector<ImagePtr> frames_;
};

TEST_F(FrameStreamTest, EndsAtItsLastFrame) {
  ScriptedSteps steps(std::vector<FrameScript>(11, FrameScript{false}));
  StartStream(*stream_, 10);
  const FrameResult last = FeedAll(steps, 10);
  EXPECT_EQ(last.status, nleesNoTemplateFromStream);
  EXPECT_EQ(std::make_tuple(stream_->StreamActive, stream_->DurationInFrames),
            std::make_tuple(0, -1));

  const FrameResult eleventh = Feed(steps, 10);
  EXPECT_EQ(eleventh.result, N_E_INVALID_OPERATION);
  EXPECT_EQ(test::LastErrorMessage(), u"Extraction from stream is not initialized");

  StartStream(*stream_, 1);
  EXPECT_EQ(Feed(steps, 0).status, nleesNoTemplateFromStream);  // the first frame is the last
}

TEST_F(FrameStreamTest, AFacelessStreamReportsNoTemplateOrItsFramesWorstStatus) {
  // Without the liveness check nothing was kept: 300. With it, the frames'
  // own worst status stands.
  for (const NBool liveness : {0, 1}) {
    ScriptedSteps steps(std::vector<FrameScript>(10, FrameScript{false}));
    stream_->UseLivenessCheck = liveness;
    StartStream(*stream_, 10);
    const FrameResult last = FeedAll(steps, 10);
    EXPECT_EQ(last.result, N_OK);
    EXPECT_EQ(last.status, liveness ? nleesFaceNotDetected : nleesNoTemplateFromStream);
    EXPECT_EQ(last.baseFrameIndex, -1);
    EXPECT_EQ(last.hTemplate, nullptr);
    EXPECT_EQ(last.details.FaceAvailable, 0);
  }
}

TEST_F(FrameStreamTest, WithTheLivenessCheckTheWorstFrameStatusStandsWhenNoneYieldsATemplate) {
  ScriptedSteps steps({{false}, {true, nleesCountQualityTooLow}, {true, nleesEyeTooCloseToBorder}});
  stream_->UseLivenessCheck = 1;
  StartStream(*stream_, 3);
  EXPECT_EQ(FeedAll(steps, 3).status, nleesCountQualityTooLow);
}

TEST_F(FrameStreamTest, ARestartDiscardsWhatWasCollected) {
  std::vector<FrameScript> script(4);
  script[2].face = script[3].face = false;
  ScriptedSteps steps(script);
  StartStream(*stream_, 3);
  Feed(steps, 0);
  Feed(steps, 1);
  EXPECT_EQ(stream_->Templates.Count, 2);

  StartStream(*stream_, 2);
  EXPECT_EQ(std::make_tuple(stream_->Templates.Count, stream_->FrameIndex, stream_->WorstStatus),
            std::make_tuple(0, 0, 0));
  EXPECT_EQ(Feed(steps, 2).status, nleesNone);
  EXPECT_EQ(Feed(steps, 3).status, nleesNoTemplateFromStream);
}

TEST_F(FrameStreamTest, WithoutTheLivenessCheckTheFramesTemplatesAreGeneralised) {
  // Six of eight frames yield a template; at most four records result.
  std::vector<FrameScript> script(8);
  script[1].status = nleesSharpnessQualityTooLow;
  script[5].face = false;
  for (std::size_t i = 0; i < script.size(); ++i) script[i].smallBits = static_cast<NByte>(i * 37);
  ScriptedSteps steps(script);
  StartStream(*stream_, 8);
  const FrameResult last = FeedAll(steps, 8);
  const TemplateHolder result(last.hTemplate);
  ASSERT_NO_FATAL_FAILURE(ExpectTemplateFrom(last, 7));
  EXPECT_EQ(result.RecordCount(), 4);
  EXPECT_EQ(stream_->Frames.Count, 0);  // only the templates are kept
  EXPECT_EQ(steps.settings_, std::vector<ExtractionSettings>(7, ExtractionSettings::kConfigured));
}

TEST_F(FrameStreamTest, ALiveStreamVotesItsMostTypicalFramesAtFullSize) {
  // Frames 0..5: small templates of alternating bits, frame 2 without a
  // face. BestRecordCount 3 of the five kept frames are extracted again in
  // frame order from the kept copies, and voted into one record.
  std::vector<FrameScript> script(6);
  for (std::size_t i = 0; i < script.size(); ++i) script[i].smallBits = i % 2 == 0 ? 0x00 : 0xFF;
  script[2].face = false;
  ScriptedSteps steps(script);
  stream_->UseLivenessCheck = 1;
  stream_->LivenessThreshold = 0.0;
  stream_->BestRecordCount = 3;
  StartStream(*stream_, 6);
  const FrameResult last = FeedAll(steps, 6);
  const TemplateHolder result(last.hTemplate);
  ASSERT_NO_FATAL_FAILURE(ExpectTemplateFrom(last, 5));
  ASSERT_EQ(result.RecordCount(), 1);
  EXPECT_EQ(result.Record(0)->Subrecords.Count, 9);
  EXPECT_EQ(stream_->Frames.Count, 5);
  // Kept frames 0, 1, 3, 4, 5 with bits 00, FF, FF, 00, FF: frame 1 first
  // (like 3 and 5); then all four left tie and frame 0 wins; then frame 4
  // has lost its likeness to 0, and 3 wins over 5.
  EXPECT_EQ(steps.reextracted_, (std::vector<NByte>{0, 1, 3}));
  EXPECT_EQ(steps.settings_.back(), ExtractionSettings::kChosenFrame);
  EXPECT_EQ(steps.settings_.front(), ExtractionSettings::kSmall);
}

TEST_F(FrameStreamTest, TheLivenessCheckDecidesTheEndStatus) {
  struct Case {
    const char* name;
    std::vector<NByte> smallBits;
    double threshold;
    bool failChosen;
    NleExtractionStatus status;
  };
  // Two complementary frames: T 1000, L 125. Identical frames: L 0.
  const std::vector<Case> cases = {
      {"frames that differ", {0x00, 0xFF}, 50.0, false, nleesTemplateCreated},
      {"a picture held still", {0x5A, 0x5A, 0x5A}, 50.0, false, nleesLivenessCheckFailed},
      {"threshold 0 passes a still picture", {0x5A, 0x5A, 0x5A}, 0.0, false, nleesTemplateCreated},
      {"no chosen frame at full size", {0x00, 0xFF}, 50.0, true, nleesNoTemplateFromStream},
  };
  for (const Case& c : cases) {
    std::vector<FrameScript> script;
    for (const NByte bits : c.smallBits) script.push_back({true, nleesTemplateCreated, bits});
    ScriptedSteps steps(script);
    steps.failChosen_ = c.failChosen;
    stream_->UseLivenessCheck = 1;
    stream_->LivenessThreshold = c.threshold;
    StartStream(*stream_, static_cast<NInt>(script.size()));
    const FrameResult last = FeedAll(steps, static_cast<int>(script.size()));
    const TemplateHolder result(last.hTemplate);
    EXPECT_EQ(last.status, c.status) << c.name;
    EXPECT_EQ(last.hTemplate != nullptr, c.status == nleesTemplateCreated) << c.name;
  }
}

TEST_F(FrameStreamTest, SmallTemplatesOfAnotherShapeAreRefused) {
  ScriptedSteps steps(std::vector<FrameScript>(2));
  steps.smallSubrecords_ = 2;
  stream_->UseLivenessCheck = 1;
  StartStream(*stream_, 2);
  const FrameResult last = FeedAll(steps, 2);
  EXPECT_EQ(last.result, N_E_INVALID_OPERATION);
  EXPECT_EQ(last.hTemplate, nullptr);
}

}  // namespace
}  // namespace nle
