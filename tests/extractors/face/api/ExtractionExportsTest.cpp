// The extraction exports' argument checks in their order, with their texts,
// and streams of faceless frames through the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "NleExtraction.h"
#include "common/ExtractorTexts.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "extractors/face/FaceTestSupport.h"
#include "extractors/face/TemplateTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace nle {
namespace {

using facetest::ExtractorPtr;
using facetest::ImagePtr;
using test::LastErrorMessage;

// Every pixel has the same value, so the picture has nothing a detector could take for a face; the
// faceless tests depend on that. A minValue other than 0 makes an image that is gray but has a
// range the exports refuse.
ImagePtr GrayImage(NUInt width, NUInt height, NByte minValue = 0) {
  HNImage hImage = nullptr;
  const NByte maxValue = 255;
  EXPECT_EQ(
      NImageCreateEx(NPF_GRAY8, &minValue, &maxValue, nullptr, 0, width, height, 0, 0, 0, &hImage),
      N_OK);
  void* pixels = nullptr;
  NImageGetPixels(hImage, &pixels);
  std::fill_n(static_cast<NByte*>(pixels), std::size_t{width} * height, NByte{128});
  return ImagePtr(hImage);
}

ImagePtr ColourImage() {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(NPF_RGB24, 64, 48, 0, 0, 0, &hImage), N_OK);
  return ImagePtr(hImage);
}

// The arguments of one extraction call; each case spoils some of them.
struct Arguments {
  // Declared as a general object handle, so that a case can put a template where the extractor
  // belongs.
  HNObject hExtractor;
  HNImage hImage;
  NleDetectionDetails* pDetails;
  NleExtractionStatus* pStatus;
  HNLTemplate* pHTemplate;
};

// One refused call: spoil changes a fresh set of valid arguments, and result and message are what
// the call must then return and leave as its error text.
struct Case {
  const char* name;
  std::function<void(Arguments&)> spoil;
  NResult result;
  std::u16string message;
};

using Extraction = NResult (*)(HNObject, HNImage, NleDetectionDetails*, NleExtractionStatus*,
                               HNLTemplate*);

// GoogleTest builds a new fixture for each test, so the extractor, its stream state and the output
// variables never carry over from one test to another. Within a test they do carry over, and loops
// have to set again what an earlier round changed.
class ExtractionExportsTest : public ::testing::Test {
 protected:
  // The handle and image checks that both exports make.
  std::vector<Case> HandleCases() {
    // Some lambdas capture the fixture to reach its images, so the list must not outlive the test.
    // Each row spoils one argument and leaves the others valid, which ties the expected text to
    // that argument. The wrong extractor is a live template, so it gets past the null check and
    // fails on its type.
    return {
        {"NULL extractor", [](Arguments& a) { a.hExtractor = nullptr; }, N_E_ARGUMENT_NULL,
         u"hExtractor is NULL"},
        {"extractor of another type", [this](Arguments& a) { a.hExtractor = other_.get(); },
         N_E_ARGUMENT, u"hExtractor type is not the one that is expected"},
        {"NULL image", [](Arguments& a) { a.hImage = nullptr; }, N_E_ARGUMENT_NULL,
         u"hImage is NULL"},
        {"colour image", [this](Arguments& a) { a.hImage = colour_.get(); }, N_E_ARGUMENT,
         nfeatures::texts::kImageNotGray8},
        {"other value range", [this](Arguments& a) { a.hImage = ranged_.get(); }, N_E_ARGUMENT,
         u"The specified hImage has non-default min or max value"},
        {"too wide", [this](Arguments& a) { a.hImage = wide_.get(); }, N_E_ARGUMENT,
         u"The specified hImage width or height is greater than N_USHORT_MAX"},
    };
  }

  // Runs every case from valid arguments; a refused call leaves the template
  // variable alone.
  void RunCases(Extraction extraction, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Filled again for each case, since a case may change the details through the pointer and
      // NleExtract clears them even when it later refuses a handle.
      details_ = {};
      details_.FaceAvailable = 1;
      // A 30 x 30 box at (10, 10) lies inside the 64 x 48 image, so the unspoiled details give no
      // reason for a refusal.
      details_.Face = {10, 10, 30, 30, 0, 0, 0, 90.0};
      // The fixture's own address serves as a marker that is neither null nor a template. If it is
      // still there after the call, the export wrote nothing, not even null. It must never be
      // freed or used as a template.
      hTemplate_ = reinterpret_cast<HNLTemplate>(this);
      Arguments a{extractor_.get(), image_.get(), &details_, &status_, &hTemplate_};
      c.spoil(a);
      EXPECT_EQ(extraction(a.hExtractor, a.hImage, a.pDetails, a.pStatus, a.pHTemplate), c.result)
          << c.name;
      EXPECT_EQ(LastErrorMessage(), c.message) << c.name;
      EXPECT_EQ(hTemplate_, reinterpret_cast<HNLTemplate>(this)) << c.name;
    }
  }

  ExtractorPtr extractor_ = facetest::MakeExtractor();
  ImagePtr image_ = GrayImage(64, 48);
  ImagePtr colour_ = ColourImage();
  // A minimum of 1 is the smallest departure from the default range.
  ImagePtr ranged_ = GrayImage(64, 48, 1);
  // One pixel above the largest accepted side, 65535.
  ImagePtr wide_ = GrayImage(65536, 1);
  // An empty template, used as a valid object of the wrong type.
  test::TemplateHolder other_;
  NleDetectionDetails details_{};
  NleExtractionStatus status_ = nleesNone;
  HNLTemplate hTemplate_ = nullptr;
};

// The rows with one null show that each output is checked; the row with everything null shows
// which check comes first. There the extractor is null too, yet the text names the details, so
// that check runs ahead of the handle checks.
TEST_F(ExtractionExportsTest, ExtractChecksItsOutputsBeforeTheHandles) {
  std::vector<Case> cases = {
      {"NULL details", [](Arguments& a) { a.pDetails = nullptr; }, N_E_ARGUMENT_NULL,
       u"pDetectionDetails is NULL"},
      {"NULL status", [](Arguments& a) { a.pStatus = nullptr; }, N_E_ARGUMENT_NULL,
       u"pStatus is NULL"},
      {"NULL template", [](Arguments& a) { a.pHTemplate = nullptr; }, N_E_ARGUMENT_NULL,
       u"pHTemplate is NULL"},
      {"all NULL", [](Arguments& a) { a = {}; }, N_E_ARGUMENT_NULL, u"pDetectionDetails is NULL"},
  };
  // The shared handle rows follow with valid outputs, so that they reach the handle checks.
  const std::vector<Case> handles = HandleCases();
  cases.insert(cases.end(), handles.begin(), handles.end());
  RunCases(NleExtract, cases);
}

// Both exports name the details they refuse, as every other argument check
// names its argument.
TEST_F(ExtractionExportsTest, NullDetailsAreNamedAsTheArgument) {
  // The initialiser list needs one common type, which the Extraction conversions give it.
  for (const Extraction extraction : {Extraction{NleExtract}, Extraction{NleExtractUsingDetails}}) {
    EXPECT_EQ(extraction(extractor_.get(), image_.get(), nullptr, &status_, &hTemplate_),
              N_E_ARGUMENT_NULL);
    // Also compares the parameter name stored with the error, which RunCases leaves out.
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pDetectionDetails is NULL", u"pDetectionDetails");
  }
}

// With everything null the text names the status, where NleExtract names the details. The
// remaining rows spoil the details in one way at a time: a null pointer, no location at all, or a
// box without size. Clearing FaceAvailable is enough for the second, because RunCases starts from
// zeroed details and the eyes are therefore absent already.
TEST_F(ExtractionExportsTest, ExtractUsingDetailsChecksTheStatusFirstAndTheDetailsLast) {
  std::vector<Case> cases = {
      {"NULL status", [](Arguments& a) { a.pStatus = nullptr; }, N_E_ARGUMENT_NULL,
       u"pStatus is NULL"},
      {"all NULL", [](Arguments& a) { a = {}; }, N_E_ARGUMENT_NULL, u"pStatus is NULL"},
      {"NULL details", [](Arguments& a) { a.pDetails = nullptr; }, N_E_ARGUMENT_NULL,
       u"pDetectionDetails is NULL"},
      {"NULL template", [](Arguments& a) { a.pHTemplate = nullptr; }, N_E_ARGUMENT_NULL,
       u"pHTemplate is NULL"},
      {"neither face nor eyes", [](Arguments& a) { a.pDetails->FaceAvailable = 0; }, N_E_ARGUMENT,
       u"Face of facial features locations are not present in the detection details"},
      // Detection's fallback box with ConfidenceThreshold 0.
      {"face of no size",
       [](Arguments& a) { a.pDetails->Face.Width = a.pDetails->Face.Height = 0; }, N_E_ARGUMENT,
       u"The specified face has non-positive width or height"},
  };
  const std::vector<Case> handles = HandleCases();
  cases.insert(cases.end(), handles.begin(), handles.end());
  RunCases(NleExtractUsingDetails, cases);
}

// The null extractor makes both calls fail at the handle check, so whatever has changed afterwards
// was changed before that check.
TEST_F(ExtractionExportsTest, TheStatusIsResetBeforeTheHandlesAreChecked) {
  for (const Extraction extraction : {NleExtract, NleExtractUsingDetails}) {
    // A value that differs from the expected one, so that the reset can be seen.
    status_ = nleesLivenessCheckFailed;
    details_.FaceAvailable = details_.EyesAvailable = 1;
    EXPECT_EQ(extraction(nullptr, image_.get(), &details_, &status_, &hTemplate_),
              N_E_ARGUMENT_NULL);
    EXPECT_EQ(status_, nleesNone);
    // Extraction clears what the details held before it looks for a face.
    const NBool cleared = extraction == NleExtract;
    // After NleExtract both flags must be 0. NleExtractUsingDetails takes the flags as input, so
    // both must still be 1.
    EXPECT_EQ(std::make_tuple(details_.FaceAvailable, details_.EyesAvailable),
              std::make_tuple(!cleared, !cleared));
  }
}

// Finding no face is a result and not an error: the call returns N_OK and the status carries the
// outcome. The status starts at another value, so the expected one must come from the call.
TEST_F(ExtractionExportsTest, AnImageWithoutAFaceGivesStatusTwo) {
  status_ = nleesLivenessCheckFailed;
  EXPECT_EQ(NleExtract(extractor_.get(), image_.get(), &details_, &status_, &hTemplate_), N_OK);
  EXPECT_EQ(status_, nleesFaceNotDetected);
  EXPECT_EQ(hTemplate_, nullptr);
  EXPECT_EQ(details_.FaceAvailable, 0);
}

// The arguments of one frame; each case spoils some of them.
struct FrameArguments {
  // The members follow the parameter order of NleExtractNextEx, where the base frame index comes
  // before the template and the status is last.
  HNObject hExtractor;
  HNImage hImage;
  NleDetectionDetails* pDetails;
  NInt* pBaseFrameIndex;
  HNLTemplate* pHTemplate;
  NleExtractionStatus* pStatus;
};

TEST_F(ExtractionExportsTest, StartRefusesStreamsWithoutFrames) {
  struct StartCase {
    HNObject hExtractor;
    NInt duration;
    NResult result;
    std::u16string message;
  };
  // Zero and -1 are refused and 1 is accepted, so one frame is the shortest stream. The wrong
  // handles come with a valid duration, so that the handle is the sole reason for their refusal.
  const std::vector<StartCase> cases = {
      {nullptr, 10, N_E_ARGUMENT_NULL, u"hExtractor is NULL"},
      {other_.get(), 10, N_E_ARGUMENT, u"hExtractor type is not the one that is expected"},
      {extractor_.get(), 0, N_E_ARGUMENT_OUT_OF_RANGE, u"durationInFrames is out of range"},
      {extractor_.get(), -1, N_E_ARGUMENT_OUT_OF_RANGE, u"durationInFrames is out of range"},
      {extractor_.get(), 1, N_OK, u""},
  };
  for (const StartCase& c : cases) {
    EXPECT_EQ(NleExtractStart(c.hExtractor, c.duration), c.result) << c.duration;
    // Nothing resets the error between rows. The last row therefore also shows that a successful
    // start leaves no text behind from the refusal before it.
    EXPECT_EQ(LastErrorMessage(), c.message) << c.duration;
  }
}

TEST_F(ExtractionExportsTest, AFrameRefusedAfterTheHandleCheckEndsTheStream) {
  struct FrameCase {
    const char* name;
    std::function<void(FrameArguments&)> spoil;
    NResult result;
    std::u16string message;
    // Whether the refusal must end the stream. It is false for the two handle rows: with no valid
    // extractor in the call there is no stream that it could end.
    bool ends;
  };
  NInt base = 0;
  const std::vector<FrameCase> cases = {
      {"NULL extractor", [](FrameArguments& a) { a.hExtractor = nullptr; }, N_E_ARGUMENT_NULL,
       u"hExtractor is NULL", false},
      {"extractor of another type", [this](FrameArguments& a) { a.hExtractor = other_.get(); },
       N_E_ARGUMENT, u"hExtractor type is not the one that is expected", false},
      {"NULL details", [](FrameArguments& a) { a.pDetails = nullptr; }, N_E_ARGUMENT_NULL,
       u"pDetectionDetails is NULL", true},
      {"NULL base index", [](FrameArguments& a) { a.pBaseFrameIndex = nullptr; }, N_E_ARGUMENT_NULL,
       u"pBaseFrameIndex is NULL", true},
      {"NULL template", [](FrameArguments& a) { a.pHTemplate = nullptr; }, N_E_ARGUMENT_NULL,
       u"pHTemplate is NULL", true},
      {"NULL status", [](FrameArguments& a) { a.pStatus = nullptr; }, N_E_ARGUMENT_NULL,
       u"pStatus is NULL", true},
      {"colour image", [this](FrameArguments& a) { a.hImage = colour_.get(); }, N_E_ARGUMENT,
       nfeatures::texts::kImageNotGray8, true},
  };
  for (const FrameCase& c : cases) {
    // Every case needs a running stream of its own, as most of them end it. After the two handle
    // rows the old stream is still active, so this also shows that a start is accepted over a
    // running one.
    ASSERT_EQ(NleExtractStart(extractor_.get(), 3), N_OK);
    FrameArguments a{extractor_.get(), image_.get(), &details_, &base, &hTemplate_, &status_};
    c.spoil(a);
    EXPECT_EQ(NleExtractNextEx(a.hExtractor, a.hImage, a.pDetails, a.pBaseFrameIndex, a.pHTemplate,
                               a.pStatus),
              c.result)
        << c.name;
    EXPECT_EQ(LastErrorMessage(), c.message) << c.name;
    // Read from the fixture's extractor and not from the arguments, whose handle may have been
    // spoiled.
    const NleStreamParams& stream = facetest::FieldsOf(extractor_).Stream;
    EXPECT_EQ(stream.StreamActive == 0, c.ends) << c.name;
    // An ended stream has its duration set to -1; one that goes on keeps the 3 it was started
    // with.
    EXPECT_EQ(stream.DurationInFrames, c.ends ? -1 : 3) << c.name;
  }
}

// Runs the same ten faceless frames without and with the liveness check. Without it the stream
// ends with nleesNoTemplateFromStream, with it the status is nleesFaceNotDetected. Each frame
// returns N_OK in both rounds, so the status alone tells them apart.
TEST_F(ExtractionExportsTest, AFacelessStreamEndsWithThreeHundredOrWithTheFramesStatus) {
  for (const NBool liveness : {0, 1}) {
    ASSERT_EQ(facetest::SetNumber(extractor_.get(), NLE_PARAMETER_USE_LIVENESS_CHECK, liveness),
              N_OK);
    ASSERT_EQ(NleExtractStart(extractor_.get(), 10), N_OK);
    // While a stream is running the parameter is locked, even for a value it may already have. The
    // assignment at the top of the next round succeeds because the stream has ended by then.
    EXPECT_EQ(facetest::SetNumber(extractor_.get(), NLE_PARAMETER_USE_LIVENESS_CHECK, 1),
              N_E_INVALID_OPERATION);
    NInt base = 0;
    // Exactly as many frames as the stream was started with, so the tenth call is the one that
    // closes it.
    for (int frame = 0; frame < 10; ++frame) {
      ASSERT_EQ(
          NleExtractNextEx(extractor_.get(), image_.get(), &details_, &base, &hTemplate_, &status_),
          N_OK);
    }
    EXPECT_EQ(status_, liveness ? nleesFaceNotDetected : nleesNoTemplateFromStream);
    // The index starts at 0, so -1 was written by the calls and means that no frame was chosen as
    // the base.
    EXPECT_EQ(std::make_tuple(base, hTemplate_), std::make_tuple(-1, HNLTemplate{nullptr}));

    // An eleventh frame finds no active stream and is refused; a new NleExtractStart is needed
    // first.
    EXPECT_EQ(NleExtractNext(extractor_.get(), image_.get(), &details_, &hTemplate_, &status_),
              N_E_INVALID_OPERATION);
    EXPECT_EQ(LastErrorMessage(), u"Extraction from stream is not initialized");
  }
}

}  // namespace
}  // namespace nle
