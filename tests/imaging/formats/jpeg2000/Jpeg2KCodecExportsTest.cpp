// The JPEG 2000 codec's entry points in the suite every codec shares: the
// plain exports at ratio 10, and the WithProfile exports with the
// fingerprint profile, which refuses colour images.
#include "Jpeg2K.h"
#include "imaging/formats/CodecExportsSuite.h"
#include "imaging/formats/CodecTestSupport.h"

namespace {

// Fills two tables of JPEG 2000 entry points and hands them to the shared suite as its parameters,
// so that its tests run once for each table. Both start from the same loads; the saves are wrapped
// in lambdas that fix the ratio or the profile, because the suite's signatures have no place for
// that argument. Images are made by callbacks, when a test asks for one.
HNImage CreatePatternedImage(NPixelFormat pixelFormat) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(pixelFormat, 24, 20, 0, 500, 500, &hImage), N_OK);
  codectest::FillPattern(nraster::ImageOf(hImage), 0x2A);
  return hImage;
}

// Both sets load through the same functions. The saves stay null here, so each caller has to fill
// in all four before the set is complete.
formatstest::CodecExports Jpeg2KLoads(std::string name) {
  return {
      .name = std::move(name),
      .getFormat = NImageFormatGetJpeg2K,
      .loadFromFileA = Jpeg2KLoadImageFromFileA,
      .loadFromFileW = Jpeg2KLoadImageFromFileW,
      .loadFromMemory = Jpeg2KLoadImageFromMemory,
      .loadFromStream = Jpeg2KLoadImageFromStream,
      .saveToFileA = nullptr,
      .saveToFileW = nullptr,
      .saveToMemory = nullptr,
      .saveToStream = nullptr,
      .createImage = [] { return CreatePatternedImage(NPF_GRAY8); },
      .createRefusedImage = nullptr,
      .sampleFile = nullptr,
  };
}

// Has no refused image, since the saves by ratio take gray and colour alike.
formatstest::CodecExports Jpeg2KExports() {
  formatstest::CodecExports exports = Jpeg2KLoads("Jpeg2K");
  exports.saveToFileA = [](HNImage hImage, const NAChar* name) {
    return Jpeg2KSaveImageToFileA(hImage, 10, name);
  };
  exports.saveToFileW = [](HNImage hImage, const NWChar* name) {
    return Jpeg2KSaveImageToFileW(hImage, 10, name);
  };
  exports.saveToMemory = [](HNImage hImage, void** ppBuffer, NSizeType* pSize) {
    return Jpeg2KSaveImageToMemory(hImage, 10, ppBuffer, pSize);
  };
  exports.saveToStream = [](HNImage hImage, HNStream hStream) {
    return Jpeg2KSaveImageToStream(hImage, 10, hStream);
  };
  return exports;
}

formatstest::CodecExports Jpeg2KFingerprintExports() {
  formatstest::CodecExports exports = Jpeg2KLoads("Jpeg2KFingerprint1000ppi");
  exports.saveToFileA = [](HNImage hImage, const NAChar* name) {
    return Jpeg2KSaveImageToFileWithProfileA(hImage, JPEG2K_PROFILE_FINGERPRINT_1000PPI, name);
  };
  exports.saveToFileW = [](HNImage hImage, const NWChar* name) {
    return Jpeg2KSaveImageToFileWithProfileW(hImage, JPEG2K_PROFILE_FINGERPRINT_1000PPI, name);
  };
  exports.saveToMemory = [](HNImage hImage, void** ppBuffer, NSizeType* pSize) {
    return Jpeg2KSaveImageToMemoryWithProfile(hImage, JPEG2K_PROFILE_FINGERPRINT_1000PPI, ppBuffer,
                                              pSize);
  };
  exports.saveToStream = [](HNImage hImage, HNStream hStream) {
    return Jpeg2KSaveImageToStreamWithProfile(hImage, JPEG2K_PROFILE_FINGERPRINT_1000PPI, hStream);
  };
  // Replaces the null from the shared part: this profile refuses an RGB image, while the gray one
  // from createImage must still save.
  exports.createRefusedImage = [] { return CreatePatternedImage(NPF_RGB24); };
  return exports;
}

using formatstest::CodecExportsTest;
// The last argument names the test instances, which is why the two sets carry different names.
INSTANTIATE_TEST_SUITE_P(Jpeg2K, CodecExportsTest,
                         ::testing::Values(Jpeg2KExports(), Jpeg2KFingerprintExports()),
                         formatstest::CodecExportsName);

}  // namespace
