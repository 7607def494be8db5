// The PNG codec's eight entry points in the suite every codec shares.
#include "Png.h"
#include "imaging/formats/CodecExportsSuite.h"

namespace {

// Fills the table of entry points and sample images that the shared export tests run on, so that
// PNG goes through the same checks as the other codecs. The save functions take a compression
// level the suite knows nothing of, so small lambdas fix it at 6. There is no sample file, and the
// refused image is one the writer must turn down.
formatstest::CodecExports PngExports() {
  return {
      .name = "Png",
      .getFormat = NImageFormatGetPng,
      .loadFromFileA = PngLoadImageFromFileA,
      .loadFromFileW = PngLoadImageFromFileW,
      .loadFromMemory = PngLoadImageFromMemory,
      .loadFromStream = PngLoadImageFromStream,
      .saveToFileA = [](HNImage hImage,
                        const NAChar* name) { return PngSaveImageToFileA(hImage, 6, name); },
      .saveToFileW = [](HNImage hImage,
                        const NWChar* name) { return PngSaveImageToFileW(hImage, 6, name); },
      .saveToMemory =
          [](HNImage hImage, void** ppBuffer, NSizeType* pSize) {
            return PngSaveImageToMemory(hImage, 6, ppBuffer, pSize);
          },
      .saveToStream = [](HNImage hImage,
                         HNStream hStream) { return PngSaveImageToStream(hImage, 6, hStream); },
      .createImage = [] { return formatstest::CreateSmallImage(NPF_RGB24); },
      // Gray samples without a colour space.
      .createRefusedImage = [] { return formatstest::CreateSmallImage(0x00301000); },
      .sampleFile = nullptr,
  };
}

using formatstest::CodecExportsTest;
// The suite has a single parameter value, so each of its tests runs once for PNG.
INSTANTIATE_TEST_SUITE_P(Png, CodecExportsTest, ::testing::Values(PngExports()),
                         formatstest::CodecExportsName);

}  // namespace
