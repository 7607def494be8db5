// The BMP codec's eight entry points in the suite every codec shares.
#include "Bmp.h"
#include "imaging/formats/CodecExportsSuite.h"

namespace {

// Hands the BMP format's getter, loaders and savers to the shared parameterised suite, with a
// maker of a 5 x 3 RGB24 image at resolution 72 that fails the test if creation fails; the last
// two entries stay null.
formatstest::CodecExports BmpExports() {
  return {"Bmp",
          NImageFormatGetBmp,
          BmpLoadImageFromFileA,
          BmpLoadImageFromFileW,
          BmpLoadImageFromMemory,
          BmpLoadImageFromStream,
          BmpSaveImageToFileA,
          BmpSaveImageToFileW,
          BmpSaveImageToMemory,
          BmpSaveImageToStream,
          []() {
            HNImage hImage = nullptr;
            EXPECT_EQ(NImageCreate(NPF_RGB24, 5, 3, 0, 72.0f, 72.0f, &hImage), N_OK);
            return hImage;
          },
          nullptr,
          nullptr};
}

using formatstest::CodecExportsTest;
INSTANTIATE_TEST_SUITE_P(Bmp, CodecExportsTest, ::testing::Values(BmpExports()),
                         formatstest::CodecExportsName);

}  // namespace
