// The JPEG codec's entry points in the suite every codec shares: once with
// the lossy saves and once with the lossless ones, over the same loads.
#include "Jpeg.h"
#include "imaging/formats/CodecExportsSuite.h"

namespace {

using formatstest::CodecExports;

// Builds one row of the shared suite. Only the name and the four saves differ between the rows;
// taking the parameter types from CodecExports keeps them in step with the suite.
CodecExports JpegRow(std::string name, decltype(CodecExports::saveToFileA) saveToFileA,
                     decltype(CodecExports::saveToFileW) saveToFileW,
                     decltype(CodecExports::saveToMemory) saveToMemory,
                     decltype(CodecExports::saveToStream) saveToStream) {
  return {
      .name = std::move(name),
      .getFormat = NImageFormatGetJpeg,
      .loadFromFileA = JpegLoadImageFromFileA,
      .loadFromFileW = JpegLoadImageFromFileW,
      .loadFromMemory = JpegLoadImageFromMemory,
      .loadFromStream = JpegLoadImageFromStream,
      .saveToFileA = saveToFileA,
      .saveToFileW = saveToFileW,
      .saveToMemory = saveToMemory,
      .saveToStream = saveToStream,
      .createImage = [] { return formatstest::CreateSmallImage(NPF_RGB24); },
      // Gray samples without a colour space.
      .createRefusedImage = [] { return formatstest::CreateSmallImage(0x00301000); },
      .sampleFile = nullptr,
  };
}

CodecExports JpegExports() {
  // The lossy saves take a quality that the suite's signatures have no place for, so each lambda
  // fixes it at 75 and passes the other arguments through.
  return JpegRow(
      "Jpeg",
      [](HNImage hImage, const NAChar* name) { return JpegSaveImageToFileA(hImage, 75, name); },
      [](HNImage hImage, const NWChar* name) { return JpegSaveImageToFileW(hImage, 75, name); },
      [](HNImage hImage, void** ppBuffer, NSizeType* pSize) {
        return JpegSaveImageToMemory(hImage, 75, ppBuffer, pSize);
      },
      [](HNImage hImage, HNStream hStream) { return JpegSaveImageToStream(hImage, 75, hStream); });
}

CodecExports LosslessJpegExports() {
  // These saves have no quality argument and fit the suite's signatures without a wrapper.
  return JpegRow("LosslessJpeg", LosslessJpegSaveImageToFileA, LosslessJpegSaveImageToFileW,
                 LosslessJpegSaveImageToMemory, LosslessJpegSaveImageToStream);
}

using formatstest::CodecExportsTest;
// Each test of the suite runs once for each of the two rows. A further JPEG variant needs only its
// own row here, and CodecExportsName supplies the name shown for it.
INSTANTIATE_TEST_SUITE_P(Jpeg, CodecExportsTest,
                         ::testing::Values(JpegExports(), LosslessJpegExports()),
                         formatstest::CodecExportsName);

}  // namespace
