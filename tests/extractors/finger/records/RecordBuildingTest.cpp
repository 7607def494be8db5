// Record building on a real print: the box without Crop, a print too small
// to process, the caller's pixels with and without a returned image, and
// the light pipeline only for the large template.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ImageLayout.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "extractors/finger/entry/PrintImages.h"
#include "finger/records/RecordBuilding.h"
#include "support/SharedData.h"

namespace fingertest {
namespace {

constexpr char kPrint[] = "fingerprints/fvc2002/DB1_B/101_1.tif";

struct Pixels {
  nle::ObjectOwner image;
  nfe::BuildImage build;

  std::vector<NByte> Copy() const {
    std::vector<NByte> copy;
    for (NInt y = 0; y < build.height; ++y)
      copy.insert(copy.end(), build.pixels + y * build.stride, build.pixels + y * build.stride + build.width);
    return copy;
  }
};

Pixels PrintPixels() {
  Pixels p{LoadPrint(testsupport::SharedDataPath(kPrint), 500), {}};
  const NImage& image = nraster::ImageOf(p.image.get());
  p.build = {static_cast<NInt>(image.width), static_cast<NInt>(image.height), image.stride, 500, 500,
             static_cast<NByte*>(image.planes[0])};
  return p;
}

TEST(RecordBuilding, ReturnedImageZeroLeavesThePixelsAndOneFramesTheBox) {
  SKIP_WITHOUT_SHARED_DATA(kPrint);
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
    const nle::ObjectOwner image = GrayImage(200, static_cast<NUInt>(side), 1000, [](NInt x, NInt y) {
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

}  // namespace
}  // namespace fingertest
