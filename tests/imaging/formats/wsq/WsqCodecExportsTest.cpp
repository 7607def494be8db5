// The WSQ codec's eight entry points in the suite every codec shares.
#include "Wsq.h"
#include "imaging/formats/CodecExportsSuite.h"

namespace {

// Describes the WSQ functions to the shared codec suite as one record of function pointers and
// image makers. The save functions take a bit rate that the record's signatures lack, so small
// lambdas fix it at 0.75. CreateImage makes a gray image from two resolutions: equal ones can be
// saved, while 500 by 250 gives the image that saving must refuse.
HNImage CreateImage(float horzResolution, float vertResolution) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(NPF_GRAY8, 24, 20, 0, horzResolution, vertResolution, &hImage), N_OK);
  return hImage;
}

formatstest::CodecExports WsqExports() {
  return {
      .name = "Wsq",
      .getFormat = NImageFormatGetWsq,
      .loadFromFileA = WsqLoadImageFromFileA,
      .loadFromFileW = WsqLoadImageFromFileW,
      .loadFromMemory = WsqLoadImageFromMemory,
      .loadFromStream = WsqLoadImageFromStream,
      .saveToFileA = [](HNImage hImage,
                        const NAChar* name) { return WsqSaveImageToFileA(hImage, 0.75f, name); },
      .saveToFileW = [](HNImage hImage,
                        const NWChar* name) { return WsqSaveImageToFileW(hImage, 0.75f, name); },
      .saveToMemory =
          [](HNImage hImage, void** ppBuffer, NSizeType* pSize) {
            return WsqSaveImageToMemory(hImage, 0.75f, ppBuffer, pSize);
          },
      .saveToStream = [](HNImage hImage,
                         HNStream hStream) { return WsqSaveImageToStream(hImage, 0.75f, hStream); },
      .createImage = [] { return CreateImage(500, 500); },
      .createRefusedImage = [] { return CreateImage(500, 250); },
      .sampleFile = nullptr,
  };
}

using formatstest::CodecExportsTest;
// The single parameter value runs the shared tests once, with CodecExportsName supplying the name.
INSTANTIATE_TEST_SUITE_P(Wsq, CodecExportsTest, ::testing::Values(WsqExports()),
                         formatstest::CodecExportsName);

}  // namespace
