// The NIST IHead codec's eight entry points in the suite every codec shares.
#include "IHead.h"
#include "imaging/formats/CodecExportsSuite.h"

namespace {

// Nine by five RGB pixels; the resolutions alone decide whether the codec can save the image.
HNImage CreateImage(float horzResolution, float vertResolution) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(NPF_RGB24, 9, 5, 0, horzResolution, vertResolution, &hImage), N_OK);
  return hImage;
}

// The header has a single density field for both directions, so 500 by 500 can be saved while 500
// by 250 is the image the codec must refuse.
formatstest::CodecExports IHeadExports() {
  return {
      .name = "IHead",
      .getFormat = NImageFormatGetIHead,
      .loadFromFileA = IHeadLoadImageFromFileA,
      .loadFromFileW = IHeadLoadImageFromFileW,
      .loadFromMemory = IHeadLoadImageFromMemory,
      .loadFromStream = IHeadLoadImageFromStream,
      .saveToFileA = IHeadSaveImageToFileA,
      .saveToFileW = IHeadSaveImageToFileW,
      .saveToMemory = IHeadSaveImageToMemory,
      .saveToStream = IHeadSaveImageToStream,
      .createImage = [] { return CreateImage(500, 500); },
      .createRefusedImage = [] { return CreateImage(500, 250); },
      .sampleFile = nullptr,
  };
}

using formatstest::CodecExportsTest;
// Runs the shared suite once, with this table of entry points as its parameter and names made by
// the suite's own function.
INSTANTIATE_TEST_SUITE_P(IHead, CodecExportsTest, ::testing::Values(IHeadExports()),
                         formatstest::CodecExportsName);

}  // namespace
