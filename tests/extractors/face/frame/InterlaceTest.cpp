/*
 * Checks how combed frames, whose odd lines were taken later than the even ones, are recognised
 * and repaired before a face is coded. The first tests take NleDeinterlace, LineDifference and
 * InterlaceScore one by one on small or generated images. The fixture then runs whole extractions
 * and compares their subrecords with those of a copy deinterlaced beforehand: equal subrecords
 * mean the core repaired the frame, different ones that it coded the frame as it stood. Scene
 * makes both kinds of frame from one formula, so a combed and a still frame differ only by the
 * shift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "NImageOperations.h"
#include "extractors/face/ExtractionCoreSupport.h"
#include "extractors/face/EyeTestSupport.h"
#include "face/frame/Interlace.h"
#include "support/AllocationFaults.h"

namespace {

using facetest::ImagePtr;

constexpr NUInt kSide = 200;

// A failed expectation does not stop the function, so the raster starts zeroed and never goes back
// uninitialised.
nfeatures::GrayRaster RasterOf(HNImage hImage) {
  nfeatures::GrayRaster raster{};
  EXPECT_TRUE(nfeatures::GrayRasterOf(hImage, &raster));
  return raster;
}

TEST(Deinterlace, OddLinesBetweenTwoOthersBecomeTheirRoundedMean) {
  // 3 columns x 5 rows.
  const std::vector<uint8_t> pixels = {0,  10, 20,  //
                                       99, 99, 99,  //
                                       1,  11, 21,  //
                                       99, 99, 99,  //
                                       7,  7,  7};
  struct Case {
    NBool columns;
    std::vector<uint8_t> expected;
  };
  // Across rows, row 1 becomes the mean of rows 0 and 2: (0 + 1) / 2 = 0.5 rounds up to 1, and (10
  // + 11) / 2 to 11. Row 3 gets (1 + 7) / 2 = 4. Across columns the middle pixels already are the
  // means, (0 + 20) / 2 = 10 and (1 + 21) / 2 = 11, so the rows of 99 must survive.
  const Case cases[] = {
      {0, {0, 10, 20, 1, 11, 21, 1, 11, 21, 4, 9, 14, 7, 7, 7}},
      // Column 1 lies between columns 0 and 2; column 2 has no right neighbour.
      {1, {0, 10, 20, 99, 99, 99, 1, 11, 21, 99, 99, 99, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    const ImagePtr image = facetest::MakeGrayImage(3, 5, pixels);
    ASSERT_EQ(NleDeinterlace(image.get(), c.columns), N_OK);
    EXPECT_EQ(facetest::PixelsOf(image.get()), c.expected) << c.columns;
  }
  // Two rows have no row between two others.
  const ImagePtr two = facetest::MakeGrayImage(3, 2, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(NleDeinterlace(two.get(), 0), N_OK);
  EXPECT_EQ(facetest::PixelsOf(two.get()), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(Interlace, LineDifferenceOverTheBoxInsideTheImage) {
  // Rows alternate 0 and 20 plus the column; columns alternate 0 and 6.
  const ImagePtr image = facetest::DrawImage(
      12, 12, [](NUInt x, NUInt y) { return static_cast<uint8_t>((y % 2) * 20 + (x % 2) * 6); });
  const nfeatures::GrayRaster raster = RasterOf(image.get());
  struct Case {
    const char* name;
    NleFace box;
    bool columns;
    NInt expected;
  };
  // The box is first cut to the image: {-5, 8, 40, 40} leaves columns 0 to 11 and rows 8 to 11,
  // whose neighbours still differ by 20. A box that leaves no pixels, or a single line with no
  // neighbour, gives -1, which no real difference can be.
  const Case cases[] = {
      {"rows", {0, 0, 12, 12, 0, 0, 0, 0}, false, 20},
      {"columns", {0, 0, 12, 12, 0, 0, 0, 0}, true, 6},
      {"cut at the image", {-5, 8, 40, 40, 0, 0, 0, 0}, false, 20},
      {"a single row", {0, 11, 12, 12, 0, 0, 0, 0}, false, -1},
      {"right of the image", {12, 0, 10, 10, 0, 0, 0, 0}, false, -1},
      {"below the image", {0, 40, 10, 10, 0, 0, 0, 0}, true, -1},
      {"no width", {0, 0, 0, 12, 0, 0, 0, 0}, false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nle::LineDifference(raster, c.box, c.columns), c.expected) << c.name;
  }
}

// A smooth scene moving to the right: its rows at time 0, or every odd row
// (odd column) taken `shift` pixels later.
ImagePtr Scene(double amplitude, double shift, bool columns) {
  return facetest::DrawImage(kSide, kSide, [=](NUInt x, NUInt y) {
    // The later lines show the scene moved right by the shift; with a shift of 0 both fields agree
    // and the frame is progressive.
    const bool late = columns ? x % 2 == 1 : y % 2 == 1;
    const double u = x - (late ? shift : 0.0);
    return static_cast<uint8_t>(128 + amplitude * std::sin(u / 7.0) * std::cos(y / 9.0));
  });
}

TEST(Interlace, ScoreTellsCombingFromAProgressiveFrame) {
  const NleFace box{40, 40, 120, 120, 0, 0, 0, 0};
  for (const bool columns : {false, true}) {
    SCOPED_TRACE(columns);
    // All three start at 0, so the 1.0 expected for the small box must have been written by the
    // call.
    double progressive = 0, combed = 0, small = 0;
    const ImagePtr still = Scene(60, 0, columns);
    const ImagePtr moving = Scene(60, 6, columns);
    ASSERT_EQ(nle::InterlaceScore(RasterOf(still.get()), box, columns, &progressive), N_OK);
    ASSERT_EQ(nle::InterlaceScore(RasterOf(moving.get()), box, columns, &combed), N_OK);
    // Fields of 14 lines are too few to tell.
    ASSERT_EQ(
        nle::InterlaceScore(RasterOf(moving.get()), {40, 40, 29, 29, 0, 0, 0, 0}, columns, &small),
        N_OK);
    EXPECT_LT(progressive, 0.5);
    EXPECT_GT(combed, 0.5);
    // A box of 29 lines splits into fields of 15 and 14. The call still succeeds, and its score of
    // 1.0 falls on the same side of 0.5 as a combed frame's.
    EXPECT_EQ(small, 1.0);
  }
}

// Extractions with one coarse centre variant and detected eyes, so that a comparison of subrecords
// depends on little but the pixels. A test may change the settings or details freely, as each gets
// a fixture of its own.
class InterlacedExtraction : public ::testing::Test {
 protected:
  InterlacedExtraction() {
    setup_.params.UseDetectedEyes = 1;
    setup_.params.CheckFaceQuality = 0;
    setup_.params.CenterTranslType = 0;
    setup_.params.SideTranslType = setup_.params.CornerTranslType = -1;
  }

  facetest::Extraction Extract(HNImage hImage) const {
    return facetest::Extract(setup_.params, hImage, details_);
  }

  // Works on a clone, so the caller's frame stays combed for the comparison. The returned pointer
  // owns the clone.
  ImagePtr Deinterlaced(HNImage hImage) const {
    HNImage hClone = nullptr;
    EXPECT_EQ(NImageClone(hImage, &hClone), N_OK);
    EXPECT_EQ(NleDeinterlace(hClone, 0), N_OK);
    return ImagePtr(hClone);
  }

  facetest::ExtractSetup setup_;
  // Eyes 60 apart; their box is 120 pixels square around them.
  NleDetectionDetails details_ = facetest::EyesOnly(70, 80, 130, 80);
};

TEST_F(InterlacedExtraction, CombedFrameIsCodedFromADeinterlacedCopy) {
  const ImagePtr frame = Scene(60, 6, false);
  const std::vector<uint8_t> before = facetest::PixelsOf(frame.get());
  const auto e = Extract(frame.get());
  EXPECT_EQ(e.status, nleesTemplateCreated);
  // Running the copy through the core's own check does no harm: deinterlacing leaves the even rows
  // alone, so doing it twice gives the same odd rows.
  EXPECT_EQ(e.subrecords, Extract(Deinterlaced(frame.get()).get()).subrecords);
  // The repair must happen on a copy, never in the caller's image.
  EXPECT_EQ(facetest::PixelsOf(frame.get()), before);
}

TEST_F(InterlacedExtraction, SmallLineDifferencesAreNeverDeinterlaced) {
  // Combing of low contrast: the score is high, the line difference small.
  const ImagePtr frame = Scene(8, 6, false);
  // The details hold eyes and no face, so the box is derived from the eyes: corner 40, 50 and side
  // 120.
  const NleFace box = NleFaceFromEyes({70, 80}, {130, 80});
  const nfeatures::GrayRaster raster = RasterOf(frame.get());
  double score = 0;
  ASSERT_EQ(nle::InterlaceScore(raster, box, false, &score), N_OK);
  ASSERT_GT(score, 0.5);
  // With an amplitude of 8, a shift of 6 changes the sine term by at most 8 x 2 x sin(3 / 7),
  // about 6.7 levels, which keeps neighbouring rows less than 10 apart.
  ASSERT_LT(nle::LineDifference(raster, box, false), 10);
  EXPECT_NE(Extract(frame.get()).subrecords, Extract(Deinterlaced(frame.get()).get()).subrecords);
}

TEST_F(InterlacedExtraction, FaceBoxOutsideTheImageSkipsTheCheck) {
  const ImagePtr frame = Scene(60, 6, false);
  details_.FaceAvailable = 1;
  // The image ends at 200, so this box shares no pixel with it, while the eyes used for the warp
  // are still inside.
  details_.Face = {300, 300, 100, 100, 0, 0, 0, 90.0};
  const auto e = Extract(frame.get());
  EXPECT_EQ(e.result, N_OK);
  EXPECT_EQ(e.status, nleesTemplateCreated);
  // The face is coded from the frame as it is.
  EXPECT_NE(e.subrecords, Extract(Deinterlaced(frame.get()).get()).subrecords);
}

TEST_F(InterlacedExtraction, EveryFailedAllocationIsPassedUpWithNothingLeft) {
  // The clone, both face images, the jets and the shifted coder's buffers.
  setup_.params.CheckFaceQuality = 1;
  // The check is on so that its step runs too, and a threshold of 0 accepts any quality.
  setup_.params.FaceQualityThreshold = 0;
  setup_.params.CenterTranslType = 1;
  const ImagePtr frame = Scene(60, 6, false);
  // Each try gets a record made before its failure is armed.
  HNLRecord hRecord = nullptr;
  ASSERT_EQ(NLRecordCreate(0, &hRecord), N_OK);
  NInt status = nleesNone;
  testsupport::EveryAllocationFails(
      [&] { return NleExtractInternal(&setup_.params, frame.get(), &details_, &status, hRecord); },
      [&] {
        // The status is not reset between tries, so a failed try that wrote to it would show here.
        EXPECT_EQ(status, nleesNone);
        // A failed try may have added subrecords already. A fresh record for the next try keeps
        // the final count at the five of a single run.
        NObjectFree(hRecord);
        ASSERT_EQ(NLRecordCreate(0, &hRecord), N_OK);
      });
  EXPECT_EQ(status, nleesTemplateCreated);
  EXPECT_EQ(reinterpret_cast<const NLRecord*>(hRecord)->Subrecords.Count, 5);
  NObjectFree(hRecord);
}

}  // namespace
