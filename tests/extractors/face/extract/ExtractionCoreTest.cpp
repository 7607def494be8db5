/*
 * Runs extraction on generated images and checks the status, the quality and the exact subrecords
 * that come back, in their order. Extract feeds the core an image, eye or face details and
 * settings, and the tests switch groups of variants off so that the step under test decides the
 * outcome. Expected values come from calling the same steps separately: CentreQuality measures the
 * frontal warp, and VariantSubrecords warps, lights, filters and codes a single variant. These two
 * helpers must keep to the core's order of steps and its 151 x 151 face size, or the comparisons
 * no longer hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "extractors/face/ExtractionCoreSupport.h"
#include "extractors/face/EyeTestSupport.h"
#include "face/encode/SubrecordCoding.h"
#include "face/extract/PoseVariants.h"
#include "face/locate/EyeLocation.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/quality/FaceQuality.h"

namespace {

using facetest::Extract;
using facetest::ExtractSetup;
using facetest::EyesOnly;
using facetest::ImagePtr;

constexpr NUInt kSide = 200;

// A face-sized image of random levels between low and high.
ImagePtr NoiseImage(std::uint32_t seed, int low = 0, int high = 255) {
  // The seed fixes the pixels, so a failing test fails again on the same image.
  std::mt19937 rng(seed);
  return facetest::MakeGrayImage(kSide, kSide,
                                 facetest::RandomPixels(rng, kSide * kSide, low, high));
}

// Eyes 60 pixels apart in the middle of the image.
const NleDetectionDetails kEyes = EyesOnly(70, 80, 130, 80);

// A type of -1 turns its group of variants off. With all three off nothing is coded, and a test
// sees the checks around the coding on their own.
void SkipAllVariants(NleExtractParams& params) {
  params.CenterTranslType = params.SideTranslType = params.CornerTranslType = -1;
}

// The side is twice the eye distance, and the corner lies half that distance left of and above the
// eye with the smaller x. For eyes at (100, 120) and (175, 120) the distance is 75: the side is
// 150 and the corner 62.5, 82.5, cut to 62, 82. Swapping the eyes changes nothing.
TEST(FaceFromEyes, SquareOfTwiceTheEyeDistanceAroundTheLeftmostEye) {
  struct Case {
    NlePoint first, second;
    NleFace expected;
  };
  const Case cases[] = {
      {{100, 120}, {175, 120}, {62, 82, 150, 150, 0, 0, 0, 60.0}},
      {{175, 120}, {100, 120}, {62, 82, 150, 150, 0, 0, 0, 60.0}},
      // On a tie of x the second eye is the corner's.
      {{50, 10}, {50, 50}, {30, 30, 80, 80, 0, 0, 0, 60.0}},
      // Truncation toward zero left of the image: -2.5 gives -2.
      {{0, 0}, {3, 4}, {-2, -2, 10, 10, 0, 0, 0, 60.0}},
      // A box beyond the int32 range is cut to it.
      {{-2000000000, 0},
       {2000000000, 0},
       {INT32_MIN, -2000000000, INT32_MAX, INT32_MAX, 0, 0, 0, 60.0}},
  };
  for (const Case& c : cases) {
    const NleFace face = NleFaceFromEyes(c.first, c.second);
    EXPECT_EQ(std::tie(face.X, face.Y, face.Width, face.Height, face.Confidence),
              std::tie(c.expected.X, c.expected.Y, c.expected.Width, c.expected.Height,
                       c.expected.Confidence));
  }
}

TEST(ExtractionCore, EyesTooCloseToTheBorder) {
  ExtractSetup setup;
  setup.params.UseDetectedEyes = 1;
  setup.params.CheckTooCloseToImageBorder = 1;
  SkipAllVariants(setup.params);
  const ImagePtr image = NoiseImage(1);
  const NInt h = kSide;
  const NInt w = kSide;
  // Eyes 40 apart: 10 pixels from the sides and the top, 50 from the bottom.
  struct Case {
    NInt x, y;
    NInt status;
  };
  // Each pair of cases sits one pixel either side of a limit. Eyes at y = 151 leave 200 - 151 = 49
  // pixels below them and fail; y = 150 leaves 50 and passes. On the right the second eye decides:
  // x = 151 puts it at 191, 9 pixels from the edge, and x = 150 puts it at 190, 10 pixels away.
  const Case cases[] = {
      {60, h - 49, nleesEyeTooCloseToBorder},      {60, h - 50, nleesTemplateCreated},
      {9, 100, nleesEyeTooCloseToBorder},          {10, 100, nleesTemplateCreated},
      {60, 9, nleesEyeTooCloseToBorder},           {60, 10, nleesTemplateCreated},
      {w - 40 - 9, 100, nleesEyeTooCloseToBorder}, {w - 40 - 10, 100, nleesTemplateCreated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const auto e = Extract(setup.params, image.get(), EyesOnly(c.x, c.y, c.x + 40, c.y));
    EXPECT_EQ(e.result, N_OK);
    EXPECT_EQ(e.status, c.status);
    // Refusing an image is not an error of the call, so the result stays N_OK. The product type is
    // set only with a finished template.
    EXPECT_EQ(e.productType, c.status == nleesTemplateCreated ? 0x0302 : 0);
  }
  // The eyes at x = 9 were refused above; with the check off they pass, so that check alone
  // refused them.
  setup.params.CheckTooCloseToImageBorder = 0;
  EXPECT_EQ(Extract(setup.params, image.get(), EyesOnly(9, 100, 49, 100)).status,
            nleesTemplateCreated);
}

// Having no variant to code counts as success: the record is finished and gets its product type,
// though it holds no subrecord.
TEST(ExtractionCore, NoVariantsGiveAnEmptyCompleteRecord) {
  ExtractSetup setup;
  setup.params.UseDetectedEyes = 1;
  SkipAllVariants(setup.params);
  const ImagePtr image = NoiseImage(2);
  const auto e = Extract(setup.params, image.get(), kEyes);
  EXPECT_EQ(e.result, N_OK);
  EXPECT_EQ(e.status, nleesTemplateCreated);
  EXPECT_TRUE(e.subrecords.empty());
  // No centre variant means no warp to measure. The same 255 comes back in the next test when the
  // quality check is off.
  EXPECT_EQ(e.quality, 255);
  EXPECT_EQ(e.productType, 0x0302);
}

// The quality the core measures: that of the centre variant's warp.
NleFaceQualityDetails CentreQuality(HNImage hImage, const NleDetectionDetails& details) {
  const NlePoint first{details.LeftEyeCenter.X, details.LeftEyeCenter.Y};
  const NlePoint second{details.RightEyeCenter.X, details.RightEyeCenter.Y};
  HNImage hFace = nullptr;
  EXPECT_EQ(NImageCreate(NPF_GRAY8, 151, 151, 151, 0, 0, &hFace), N_OK);
  // From here the pointer owns the image, which is released on return.
  const ImagePtr face(hFace);
  // Yaw and pitch of 0 give the frontal view, the one the centre variant uses.
  EXPECT_EQ(NleNormalizeGeometry(&first, &second, hImage, hFace, 0.0, 0.0), N_OK);
  NleFaceQualityDetails quality{};
  EXPECT_EQ(NleComputeFaceQuality(hFace, &quality), N_OK);
  return quality;
}

// Each image is extracted twice, with a threshold one above its own quality and then with exactly
// that quality. The first run must name the measure that fell short and leave the record empty;
// the second must succeed, so the threshold is the lowest quality accepted.
TEST(ExtractionCore, QualityJustBelowTheThresholdEndsWithTheFirstShortMeasure) {
  ExtractSetup setup;
  setup.params.UseDetectedEyes = 1;
  setup.params.CenterTranslType = 0;
  setup.params.SideTranslType = setup.params.CornerTranslType = -1;
  struct Case {
    const char* name;
    ImagePtr image;
    NInt status;
  };
  Case cases[] = {
      // Few grey levels.
      {"levels", NoiseImage(3, 60, 190), nleesCountQualityTooLow},
      // Enough levels, but flat where the eyes and nose are.
      {"flat",
       facetest::DrawImage(kSide, kSide,
                           [](NUInt x, NUInt y) -> uint8_t {
                             return y < 120 ? 128 : static_cast<uint8_t>((x * 37 + y * 101) % 256);
                           }),
       nleesConstantsQualityTooLow},
      // Many levels and no flat areas, but soft.
      {"soft",
       facetest::DrawImage(kSide, kSide,
                           [](NUInt x, NUInt y) -> uint8_t {
                             // The sum x + y runs from 0 to 398, so the levels climb from 20 to
                             // 233 and fit a byte, and neighbours differ by one level at most.
                             return static_cast<uint8_t>(20 + (x + y) * 215 / 400);
                           }),
       nleesSharpnessQualityTooLow},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NleFaceQualityDetails quality = CentreQuality(c.image.get(), kEyes);
    // At a quality of 255 the threshold below would be 256, which wraps to 0 as an NByte and would
    // refuse nothing.
    ASSERT_LT(quality.OverallQuality, 255);
    setup.params.FaceQualityThreshold = static_cast<NByte>(quality.OverallQuality + 1);
    const auto below = Extract(setup.params, c.image.get(), kEyes);
    EXPECT_EQ(below.result, N_OK);
    EXPECT_EQ(below.status, c.status);
    EXPECT_TRUE(below.subrecords.empty());
    setup.params.FaceQualityThreshold = quality.OverallQuality;
    const auto at = Extract(setup.params, c.image.get(), kEyes);
    EXPECT_EQ(at.status, nleesTemplateCreated);
    EXPECT_EQ(at.quality, quality.OverallQuality);
    // A centre variant of type 0 is coded as a single coarse subrecord.
    EXPECT_EQ(at.subrecords.size(), 1u);
  }
  // The first image was refused above at a far lower bar. With the check off even a threshold of
  // 255 lets it pass.
  setup.params.CheckFaceQuality = 0;
  setup.params.FaceQualityThreshold = 255;
  const auto unchecked = Extract(setup.params, cases[0].image.get(), kEyes);
  EXPECT_EQ(unchecked.status, nleesTemplateCreated);
  EXPECT_EQ(unchecked.quality, 255);
}

// The subrecords the steps give for one variant, coded on their own.
nle::test::Subrecords VariantSubrecords(const NleExtractParams& params, HNImage hImage,
                                        const NlePoint& first, const NlePoint& second, double yaw,
                                        double pitch, NInt type) {
  const ImagePtr warped = facetest::MakeGrayImage(151, 151, std::vector<uint8_t>(151 * 151), 151);
  const ImagePtr lit = facetest::MakeGrayImage(151, 151, std::vector<uint8_t>(151 * 151), 151);
  EXPECT_EQ(NleNormalizeGeometry(&first, &second, hImage, warped.get(), yaw, pitch), N_OK);
  EXPECT_EQ(NleNormalizePhotometric(warped.get(), &params, lit.get()), N_OK);
  // Type 0 is coded from the coarse grid, any other type from the fine one. Grid and coder must be
  // chosen by the same test, because the coder reads the jets in the layout of its grid.
  const NleGaborGrid* grid = type == 0 ? params.CoarseGrid : params.FineGrid;
  // Each grid point takes 129 doubles, so the buffer follows the point counts of the chosen grid.
  std::vector<double> jets(std::size_t(grid->PointCountX) * grid->PointCountY * 129);
  EXPECT_EQ(NleComputeJets(grid, lit.get(), jets.data()), N_OK);
  HNLRecord hRecord = nullptr;
  EXPECT_EQ(NLRecordCreate(0, &hRecord), N_OK);
  EXPECT_EQ(type == 0 ? NleEncodeCoarse(&params, hRecord, jets.data())
                      : NleEncodeShifted(type, &params, jets.data(), hRecord),
            N_OK);
  // The subrecords are copied out before the record that holds them is freed.
  auto subrecords = nle::test::SubrecordsOf(reinterpret_cast<const NLRecord*>(hRecord));
  NObjectFree(hRecord);
  return subrecords;
}

// The centre of type 2 gives five subrecords and each of the four sides of type 0 gives one, nine
// in all. The corners add none by default.
TEST(ExtractionCore, DefaultSettingsGiveNineSubrecordsInVariantOrder) {
  ExtractSetup setup;
  setup.params.CheckFaceQuality = 0;
  // Smooth, so that no combing is seen in it.
  const ImagePtr image = facetest::DrawImage(kSide, kSide, [](NUInt x, NUInt y) {
    // The levels stay within 128 - 90 = 38 and 128 + 90 = 218, so the cast cannot wrap.
    // VariantSubrecords never deinterlaces, so an image taken for a combed one would not match it.
    return static_cast<uint8_t>(128 + 60 * std::sin(x / 7.0) * std::cos(y / 9.0) +
                                30 * std::sin(x * y / 500.0));
  });
  // The default eyes of this box are the eyes of kEyes.
  NleDetectionDetails details = EyesOnly(0, 0, 0, 0);
  details.FaceAvailable = 1;
  // This is the square NleFaceFromEyes gives for kEyes: the distance is 60, so the corner is 70 -
  // 30 = 40, 80 - 30 = 50 and the side 120.
  details.Face = {40, 50, 120, 120, 0, 0, 0, 90.0};
  NlePoint first{}, second{};
  NleDefaultEyes(&details.Face, 0, &first, &second);
  ASSERT_EQ(std::tie(first.X, first.Y, second.X, second.Y),
            std::tie(kEyes.LeftEyeCenter.X, kEyes.LeftEyeCenter.Y, kEyes.RightEyeCenter.X,
                     kEyes.RightEyeCenter.Y));

  const auto e = Extract(setup.params, image.get(), details);
  ASSERT_EQ(e.status, nleesTemplateCreated);
  EXPECT_EQ(e.tag, 1);
  ASSERT_EQ(e.subrecords.size(), 9u);
  for (const auto& block : e.subrecords) EXPECT_EQ(block.size(), 2268u);

  const double turn = 15.0 * nle::kRadiansPerDegree;
  nle::test::Subrecords expected =
      VariantSubrecords(setup.params, image.get(), first, second, 0, 0, 2);
  // The order matters, since the whole list is compared: positive yaw, positive pitch, negative
  // yaw, negative pitch.
  const std::pair<double, double> sides[] = {{turn, 0}, {0, turn}, {-turn, 0}, {0, -turn}};
  for (const auto& [yaw, pitch] : sides) {
    for (auto& block : VariantSubrecords(setup.params, image.get(), first, second, yaw, pitch, 0)) {
      expected.push_back(block);
    }
  }
  EXPECT_EQ(e.subrecords, expected);

  // Detected eyes elsewhere are ignored unless the settings ask for them.
  details.EyesAvailable = 1;
  details.LeftEyeCenter = {60, 90, 50.0};
  details.RightEyeCenter = {140, 70, 50.0};
  EXPECT_EQ(Extract(setup.params, image.get(), details).subrecords, expected);
  setup.params.UseDetectedEyes = 1;
  // The other eyes do lead to other subrecords, so the equality just before shows that they were
  // ignored.
  EXPECT_NE(Extract(setup.params, image.get(), details).subrecords, expected);
}

TEST(ExtractionCore, FailingStepIsPassedUpWithTheSubrecordsSoFar) {
  ExtractSetup setup;
  setup.params.UseDetectedEyes = 1;
  setup.params.CheckFaceQuality = 0;
  setup.params.CenterTranslType = 0;
  setup.params.SideTranslType = 0;
  setup.params.CornerTranslType = 1;
  // A fine grid of another shape fails the first corner variant's coding,
  // after the five coarse subrecords of the centre and the sides.
  facetest::GridPtr small = facetest::MakeGrid(14, 5, 5);
  // Extraction reads the grid through the settings, so the changed count reaches the coder of the
  // corner variant. The centre and the sides are of type 0 and use the coarse grid, which is
  // untouched.
  small->PointCountX = 28;
  setup.params.FineGrid = small.get();
  const ImagePtr image = NoiseImage(5);
  const auto e = Extract(setup.params, image.get(), kEyes);
  small->PointCountX = 29;
  EXPECT_EQ(e.result, N_E_ARGUMENT);
  // An error travels in the result alone: the status stays nleesNone and the product type 0, while
  // the subrecords already added, one for the centre and four for the sides, remain in the record.
  EXPECT_EQ(e.status, nleesNone);
  EXPECT_EQ(e.subrecords.size(), 5u);
  EXPECT_EQ(e.productType, 0);
}

}  // namespace
