// Record building: the box without Crop and at twice the processing
// resolution, a print too small to process (new and updated), the caller's
// pixels with and without a returned image, the light pipeline only for
// the large template, the largest coordinates of finger and palm records,
// the light appends' list names, the processing resolutions refused and
// the prints resampled past the largest finger or palm.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "extractors/finger/PrintImages.h"
#include "nbase/NList.h"
#include "finger/extract/Pipelines.h"
#include "finger/framing/CropBox.h"
#include "finger/templates/RecordBuilding.h"
#include "support/ErrorTestSupport.h"
#include "support/SharedData.h"

namespace fingertest {
namespace {

struct Pixels {
  nfeatures::ObjectOwner image;
  nfe::BuildImage build;

  std::vector<NByte> Copy() const {
    std::vector<NByte> copy;
    for (NInt y = 0; y < build.height; ++y)
      copy.insert(copy.end(), build.pixels + y * build.stride, build.pixels + y * build.stride + build.width);
    return copy;
  }
};

Pixels PixelsOfImage(nfeatures::ObjectOwner image) {
  const NImage& fields = nraster::ImageOf(image.get());
  const auto ppi = static_cast<NInt>(fields.horzResolution);
  const nfe::BuildImage build{static_cast<NInt>(fields.width), static_cast<NInt>(fields.height), fields.stride,
                              ppi, ppi, static_cast<NByte*>(fields.planes[0])};
  return {std::move(image), build};
}

Pixels PrintPixels() { return PixelsOfImage(LoadPrint(testsupport::SharedDataPath(kRealPrint), 500)); }

// Diagonal ridges of period 18 (a print at 1000 ppi) inside a white page,
// from (left, top) to (right, bottom).
Pixels StripesInAPage(NUInt width, NUInt height, NInt left, NInt top, NInt right, NInt bottom, float ppi) {
  return PixelsOfImage(GrayImage(width, height, ppi, [=](NInt x, NInt y) {
    const bool inside = x >= left && x < right && y >= top && y < bottom;
    return !inside ? 255 : (x + y) % 18 < 9 ? 40 : 220;
  }));
}

nfe::PipelineArguments ArgumentsOf(const NFExtractor& e, NInt largest) {
  return {false, e.ReturnedImage == 2, e.ExtractSingularPoints != 0, e.MaxMinutiaCount, e.MaxCoreCount,
          e.MaxDeltaCount, e.MaxDoubleCoreCount, largest, largest, e.ExtractMinutiaType};
}

TEST(RecordBuilding, WithoutCropA500PpiPrintIsProcessedAsItIs) {
  SKIP_WITHOUT_SHARED_DATA(kRealPrint);
  const ObjectPtr extractor = MakeExtractor();
  NFExtractor& fields = FieldsOf(extractor);
  fields.Crop = NFalse;
  fields.ReturnedImage = 1;
  const Pixels print = PrintPixels();
  // The pipeline straight on the caller's pixels, offsets 0 and no
  // resampling, is what record building must reproduce.
  nfe::RowImageStore store;
  const nfe::RowImage direct = CopyToRows(nraster::ImageOf(print.image.get()), store);
  const auto width = static_cast<NUInt>(print.build.width), height = static_cast<NUInt>(print.build.height);
  const ObjectPtr built = EmptyRecord(width, height);
  ASSERT_EQ(nfe::NfeBuildRecord(fields, print.build, 64, false, RecordFields(built)), N_OK);
  const ObjectPtr expected = EmptyRecord(width, height, RecordFields(built).RidgeCountsType);
  RecordFields(expected).SubRecordMask = RecordFields(built).SubRecordMask;
  RecordFields(expected).MinutiaFormat = RecordFields(built).MinutiaFormat;
  ASSERT_EQ(nfe::NfeExtractFeatures(direct, RecordFields(expected), fields.Params, ArgumentsOf(fields, 2047)), N_OK);
  EXPECT_EQ(MinutiaeOf(RecordFields(built).SubRecord), MinutiaeOf(RecordFields(expected).SubRecord));
  EXPECT_EQ(MinutiaeOf(RecordFields(built).InvertedSubRecord), MinutiaeOf(RecordFields(expected).InvertedSubRecord));
  EXPECT_EQ(print.Copy(), PixelsOf(direct));
}

TEST(RecordBuilding, At1000PpiTheBoxSidesAreMultiplesOfFourProcessedAtHalfSize) {
  struct Case {
    NInt left;
    NInt top;
    NInt right;
    NInt bottom;
  };
  const ObjectPtr extractor = MakeExtractor();
  NFExtractor& fields = FieldsOf(extractor);
  fields.ReturnedImage = 1;
  for (const Case c : {Case{13, 7, 371, 350}, Case{6, 22, 398, 391}, Case{17, 3, 402, 333}}) {
    SCOPED_TRACE(testing::Message() << "stripes from " << c.left << ", " << c.top);
    const Pixels page = StripesInAPage(405, 397, c.left, c.top, c.right, c.bottom, 1000);
    nfe::FrameBox box{};
    ASSERT_EQ(nfe::NfeCropBox(fields, page.build, nullptr, &box), N_OK);
    // The origin moves to a multiple of 4 only with a side that needed
    // growing; a side already a multiple of 4 keeps its origin.
    EXPECT_EQ(box.width % 4, 0);
    EXPECT_EQ(box.height % 4, 0);
    EXPECT_LE(box.x + box.width, page.build.width);
    EXPECT_LE(box.y + box.height, page.build.height);
    EXPECT_GE(box.width, 300);

    const ObjectPtr record = EmptyRecord(405, 397);
    ASSERT_EQ(nfe::NfeBuildRecord(fields, page.build, 64, false, RecordFields(record)), N_OK);
    // The box comes back from a processing image of half its size: in
    // blocks of 2 x 2 equal pixels.
    const std::vector<NByte> returned = page.Copy();
    const auto at = [&](NInt x, NInt y) { return returned[static_cast<std::size_t>(y * page.build.width + x)]; };
    NInt differing = 0;
    for (NInt y = box.y; y < box.y + box.height; ++y)
      for (NInt x = box.x; x < box.x + box.width; ++x)
        differing += at(x, y) != at(box.x + (x - box.x) / 2 * 2, box.y + (y - box.y) / 2 * 2) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(std::count(returned.begin(), returned.end(), NByte{0}), 1000);
  }
}

TEST(RecordBuilding, FeaturesStayInsideTheLargestCoordinateOfTheRecordKind) {
  SKIP_WITHOUT_SHARED_DATA(kRealPrint);
  // The print repeated six times after a white margin: wider than a finger
  // record can address once the margin's offset is added back.
  const nfeatures::ObjectOwner print = LoadPrint(testsupport::SharedDataPath(kRealPrint), 500);
  const NImage& source = nraster::ImageOf(print.get());
  constexpr NInt kMargin = 150, kRepeats = 6, kFirstRow = 90, kRows = 200;
  const auto width = static_cast<NInt>(kMargin + kRepeats * source.width);
  for (const bool palm : {false, true}) {
    SCOPED_TRACE(palm ? "palm" : "finger");
    const Pixels wide = PixelsOfImage(GrayImage(static_cast<NUInt>(width), kRows, 500, [&](NInt x, NInt y) {
      if (x < kMargin) return 255;
      const auto* row = static_cast<const NByte*>(source.planes[0]) + std::size_t(y + kFirstRow) * source.stride;
      return static_cast<NInt>(row[(x - kMargin) % static_cast<NInt>(source.width)]);
    }));
    const ObjectPtr extractor = MakeExtractor(palm);
    HNFRecord hRecord = nullptr;
    ASSERT_EQ(NFRecordCreateEx(palm ? NTrue : NFalse, static_cast<uint16_t>(width), kRows, 500, 500, 0, &hRecord), N_OK);
    const ObjectPtr record(hRecord);
    ASSERT_EQ(nfe::NfeBuildRecord(FieldsOf(extractor), wide.build, 64, false, RecordFields(record)), N_OK);
    NInt largestX = 0;
    for (const NFSubRecord* set : {&RecordFields(record).SubRecord, &RecordFields(record).InvertedSubRecord})
      for (NInt i = 0; i < set->Minutiae.Count; ++i) largestX = std::max<NInt>(largestX, set->Minutiae.Items[i].X);
    if (palm) {
      EXPECT_GT(largestX, 2047);
    } else {
      EXPECT_LE(largestX, 2047);
      EXPECT_GT(largestX, 1900);
    }
  }
}

TEST(RecordBuilding, ReturnedImageZeroLeavesThePixelsAndOneFramesTheBox) {
  SKIP_WITHOUT_SHARED_DATA(kRealPrint);
  for (const NInt returned : {0, 1}) {
    const ObjectPtr extractor = MakeExtractor();
    NFExtractor& fields = FieldsOf(extractor);
    fields.ReturnedImage = returned;
    fields.Crop = NFalse;
    const Pixels print = PrintPixels();
    const std::vector<NByte> before = print.Copy();
    const ObjectPtr record = EmptyRecord(static_cast<NUInt>(print.build.width), static_cast<NUInt>(print.build.height));
    ASSERT_EQ(nfe::NfeBuildRecord(fields, print.build, 64, false, RecordFields(record)), N_OK);
    const std::vector<NByte> after = print.Copy();
    if (returned == 0) {
      EXPECT_EQ(after, before);
    } else {
      // Without Crop the box is the whole image: every pixel is binary.
      EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](NByte v) { return v == 0 || v == 255; }));
      EXPECT_NE(after, before);
    }
    EXPECT_EQ(RecordFields(record).SubRecordMask, 1);
    EXPECT_GT(RecordFields(record).SubRecord.Minutiae.Count, 0);
    // Only the large template runs the light pipeline.
    EXPECT_EQ(RecordFields(record).LightSubRecord.Minutiae.Count, 0);
  }
}

TEST(RecordBuilding, APrintUnder32ProcessingPixelsGivesQualityZero) {
  const ObjectPtr extractor = MakeExtractor();
  NFExtractor& fields = FieldsOf(extractor);
  fields.Crop = NFalse;
  // 63 pixels at 1000 ppi are 31.5, rounded 32, processing pixels; 62 are 31.
  for (const NInt side : {62, 63}) {
    const nfeatures::ObjectOwner image = GrayImage(200, static_cast<NUInt>(side), 1000, [](NInt x, NInt y) {
      return (x + y) % 8 < 4 ? 40 : 220;
    });
    const NImage& raw = nraster::ImageOf(image.get());
    const nfe::BuildImage build{200, side, raw.stride, 1000, 1000, static_cast<NByte*>(raw.planes[0])};
    const ObjectPtr record = EmptyRecord(200, static_cast<NUInt>(side));
    RecordFields(record).Quality = 77;
    ASSERT_EQ(nfe::NfeBuildRecord(fields, build, 256, false, RecordFields(record)), N_OK);
    if (side == 62) {
      EXPECT_EQ(RecordFields(record).Quality, 0);
      EXPECT_EQ(RecordFields(record).SubRecord.Minutiae.Count, 0);
    } else {
      EXPECT_NE(RecordFields(record).Quality, 77);  // the pipelines ran and wrote it
    }
  }
}

TEST(RecordBuilding, AnUpdatedPrintTooSmallToProcessKeepsTheRecordsFeatures) {
  const ObjectPtr extractor = MakeExtractor();
  // 62 rows at 1000 ppi are 31 processing rows; the white margin moves the
  // box 100 pixels (50 processing pixels) right, an offset the record's
  // features must not be left shifted by.
  const Pixels strip = StripesInAPage(600, 62, 100, 0, 600, 62, 1000);
  const ObjectPtr record = EmptyRecord(300, 31, 2);
  NFRecord& fields = RecordFields(record);
  fields.CbeffProductType = 256;
  fields.Quality = 60;
  for (const NInt x : {120, 150, 190})
    ASSERT_EQ(nbase::ListAdd(fields.SubRecord.Minutiae, MinutiaAt(x, 15, 1, 40),
                             N_LIST_EXPRESSION(fields.SubRecord.Minutiae.Count)),
              N_OK);
  const std::vector<Found> before = MinutiaeOf(fields.SubRecord);
  ASSERT_EQ(nfe::NfeBuildRecord(FieldsOf(extractor), strip.build, 0, true, fields), N_OK);
  EXPECT_EQ(MinutiaeOf(fields.SubRecord), before);
  EXPECT_EQ(fields.Quality, 60);
}

TEST(RecordBuilding, AFailingLightAppendNamesTheRecordsList) {
  const ObjectPtr extractor = MakeExtractor();
  const Pixels page = StripesInAPage(200, 200, 0, 0, 200, 200, 500);
  const auto minutiae = [](NFRecord& r) -> NInt& { return r.LightSubRecord.Minutiae.Count; };
  const auto neighbors = [](NFRecord& r) -> NInt& { return r.LightSubRecord.MinutiaeNeighbors.Count; };
  const auto invertedMinutiae = [](NFRecord& r) -> NInt& { return r.LightInvertedSubRecord.Minutiae.Count; };
  const auto invertedNeighbors = [](NFRecord& r) -> NInt& { return r.LightInvertedSubRecord.MinutiaeNeighbors.Count; };
  const std::pair<NInt& (*)(NFRecord&), const char16_t*> cases[] = {
      {minutiae, u"(pRecord->LightSubRecord.Minutiae).Count is less than zero"},
      {neighbors, u"(pRecord->LightSubRecord.MinutiaeNeighbors).Count is less than zero"},
      {invertedMinutiae, u"(pRecord->LightInvertedSubRecord.Minutiae).Count is less than zero"},
      {invertedNeighbors, u"(pRecord->LightInvertedSubRecord.MinutiaeNeighbors).Count is less than zero"},
  };
  for (const auto& [count, message] : cases) {
    const ObjectPtr record = EmptyRecord(200, 200);
    // A count no list can have: the append refuses it by the list's name.
    count(RecordFields(record)) = -1;
    EXPECT_EQ(nfe::NfeBuildRecord(FieldsOf(extractor), page.build, 256, false, RecordFields(record)),
              N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(testsupport::LastMessage(), message);
    count(RecordFields(record)) = 0;
  }
}

TEST(RecordBuilding, ProcessingResolutionsBelowTwoAreRefused) {
  struct Case {
    NInt horz;
    NInt vert;
  };
  const Pixels page = StripesInAPage(120, 120, 0, 0, 120, 120, 500);
  for (const Case c : {Case{1, 500}, Case{500, 1}, Case{0, 0}}) {
    const ObjectPtr extractor = MakeExtractor();
    FieldsOf(extractor).ProcHorzResolution = c.horz;
    FieldsOf(extractor).ProcVertResolution = c.vert;
    const ObjectPtr record = EmptyRecord(120, 120);
    EXPECT_EQ(nfe::NfeBuildRecord(FieldsOf(extractor), page.build, 64, false, RecordFields(record)),
              N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(testsupport::LastMessage(), u"Processing resolution is below 2");
  }
}

// A print declared at a low resolution is resampled only as far as the
// largest finger (1.6 x 1.6 inches) or palm (5.5 x 8 inches) covers at the
// processing resolution, which is set low here to keep the cases small; one
// no larger than its box is always taken.
TEST(RecordBuilding, APrintResampledPastTheLargestFingerOrPalmIsRefused) {
  struct Case {
    bool palm;
    NUInt side;
    float ppi;
    bool taken;
  };
  // At 100 pixels per inch a finger may become 160 x 160 pixels and a palm
  // 440,000 pixels (663 x 663).
  const Case cases[] = {
      {false, 80, 50, true},   {false, 81, 50, false}, {false, 256, 50, false}, {false, 300, 100, true},
      {false, 300, 120, true}, {true, 150, 50, true},  {true, 332, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.palm ? "palm " : "finger ") << c.side << " at " << c.ppi);
    const ObjectPtr extractor = MakeExtractor(c.palm);
    NFExtractor& fields = FieldsOf(extractor);
    fields.Crop = NFalse;
    fields.ProcHorzResolution = fields.ProcVertResolution = 100;
    const Pixels page = StripesInAPage(c.side, c.side, 0, 0, static_cast<NInt>(c.side), static_cast<NInt>(c.side), c.ppi);
    const ObjectPtr record = EmptyRecord(c.side, c.side);
    const NResult result = nfe::NfeBuildRecord(fields, page.build, 64, false, RecordFields(record));
    if (c.taken) {
      EXPECT_EQ(result, N_OK);
    } else {
      EXPECT_EQ(result, N_E_ARGUMENT_OUT_OF_RANGE);
      EXPECT_EQ(testsupport::LastMessage(), u"Image covers more than a finger or palm print at its resolution");
    }
  }
}

}  // namespace
}  // namespace fingertest
