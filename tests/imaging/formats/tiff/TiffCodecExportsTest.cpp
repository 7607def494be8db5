// The TIFF codec's four load entry points in the suite every codec shares.
#include "Tiff.h"
#include "imaging/formats/CodecExportsSuite.h"
#include "imaging/formats/CodecTestSupport.h"

namespace {

// Hands the TIFF load functions and a sample file to the shared export tests, with the save and
// create entries null; the sample sits behind a lambda, so building this table does not yet open
// the fixture.
formatstest::CodecExports TiffExports() {
  return {
      .name = "Tiff",
      .getFormat = NImageFormatGetTiff,
      .loadFromFileA = TiffLoadImageFromFileA,
      .loadFromFileW = TiffLoadImageFromFileW,
      .loadFromMemory = TiffLoadImageFromMemory,
      .loadFromStream = TiffLoadImageFromStream,
      .saveToFileA = nullptr,
      .saveToFileW = nullptr,
      .saveToMemory = nullptr,
      .saveToStream = nullptr,
      .createImage = nullptr,
      .createRefusedImage = nullptr,
      .sampleFile =
          [] { return codectest::ReadFileBytes(codectest::FixturePath("tiff", "rgb8-strips-lzw.tif")); },
  };
}

using formatstest::CodecExportsTest;
// One instance, whose parameter is the whole table.
INSTANTIATE_TEST_SUITE_P(Tiff, CodecExportsTest, ::testing::Values(TiffExports()),
                         formatstest::CodecExportsName);

}  // namespace
