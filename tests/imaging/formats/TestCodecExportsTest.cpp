// A small codec built on the shared entry points the way every codec is:
// "TST" and a version byte, width and height as 32-bit little-endian
// numbers, then the rows of an 8-bit grayscale image. It drives the codec
// export suite and shows that the entry points need nothing else.
#include <array>

#include "NMemory.h"
#include "formats/CodecEntryPoints.h"
#include "imaging/formats/CodecExportsSuite.h"
#include "imaging/formats/ScriptedFormat.h"

namespace {

using formatstest::CodecExportsTest;

// Becomes the fourth byte of the header. The default of 1 is what the format callbacks write, as
// they have no way to pass options.
struct TestOptions {
  NByte version = 1;
};

constexpr std::array<NByte, 3> kMagic = {'T', 'S', 'T'};
// 3 bytes of magic, 1 of version, 4 of width and 4 of height.
constexpr std::size_t kHeaderSize = 12;

// Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
NUInt ReadUInt32(const NByte* bytes) {
  return NUInt{bytes[0]} | NUInt{bytes[1]} << 8 | NUInt{bytes[2]} << 16 | NUInt{bytes[3]} << 24;
}

void WriteUInt32(NUInt value, NByte* bytes) {
  // The lowest byte goes first whatever the host's byte order: 300 is 0x12C and is stored as 0x2C,
  // 0x01, 0, 0.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<NByte>(value >> (8 * i));
}

// A read may succeed with fewer bytes than asked for, so the count is compared and a short read
// becomes an error.
NResult ReadExactly(HNStream hStream, void* buffer, std::size_t count) {
  std::size_t countRead = 0;
  N_CHECK(NStreamRead(hStream, buffer, count, &countRead));
  if (countRead != count) return nbase::Fail(N_E_END_OF_STREAM);
  return N_OK;
}

// Checks the header before it allocates, and writes *pHImage only once all the pixels are in. The
// version byte is not compared, so an image loads whichever version it was saved with.
NResult TestRead(HNStream hStream, HNImage* pHImage) {
  if (hStream == nullptr || pHImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  NByte header[kHeaderSize] = {};
  N_CHECK(ReadExactly(hStream, header, sizeof header));
  if (!std::equal(kMagic.begin(), kMagic.end(), header)) return nbase::Fail(N_E_FORMAT);
  const NUInt width = ReadUInt32(header + 4);
  const NUInt height = ReadUInt32(header + 8);
  // Bounds the image to 64 × 64, so at most 4096 bytes of pixels are read.
  if (width == 0 || height == 0 || width > 64 || height > 64) return nbase::Fail(N_E_FORMAT);
  HNImage image = nullptr;
  // The stride is set to the width, so the rows lie without gaps and one read below can fill them
  // all.
  N_CHECK(NImageCreate(NPF_GRAY8, width, height, width, 0, 0, &image));
  void* pixels = nullptr;
  NImageGetPixels(image, &pixels);
  const NResult result = ReadExactly(hStream, pixels, std::size_t{width} * height);
  // The image has not been handed to the caller yet, so it must be freed here when the pixels run
  // short.
  if (NFailed(result)) {
    NObjectFree(image);
    return nbase::PassUp(result);
  }
  *pHImage = image;
  return N_OK;
}

// An unsuitable pixel format is an answer of no in *pValue, not a failed result; a failure means
// that the question could not be answered.
NResult TestCanWrite(HNImage hImage, const TestOptions&, NBool* pValue) {
  NPixelFormat pixelFormat = 0;
  N_CHECK(NImageGetPixelFormat(hImage, &pixelFormat));
  *pValue = pixelFormat == NPF_GRAY8 ? NTrue : NFalse;
  return N_OK;
}

NResult TestWrite(HNImage hImage, const TestOptions& options, HNStream hStream) {
  NUInt width = 0;
  NUInt height = 0;
  NUInt stride = 0;
  void* pixels = nullptr;
  N_CHECK(NImageGetWidth(hImage, &width));
  N_CHECK(NImageGetHeight(hImage, &height));
  N_CHECK(NImageGetStride(hImage, &stride));
  N_CHECK(NImageGetPixels(hImage, &pixels));
  NByte header[kHeaderSize] = {kMagic[0], kMagic[1], kMagic[2], options.version};
  WriteUInt32(width, header + 4);
  WriteUInt32(height, header + 8);
  N_CHECK(NStreamWrite(hStream, header, sizeof header));
  // Steps by the stride but writes only the width, so row padding stays out of the output. A 5 × 3
  // image gives 3 rows of 5 bytes, 15 in all, whatever its stride.
  for (NUInt y = 0; y < height; ++y) {
    N_CHECK(
        NStreamWrite(hStream, static_cast<const NByte*>(pixels) + std::size_t{y} * stride, width));
  }
  return N_OK;
}

// Both are compile-time constants because the format callbacks below take them as template
// arguments.
constexpr nraster::ImageWriter<TestOptions> kTestWriter = {TestCanWrite, TestWrite};
constexpr TestOptions kTestDefaults{};

// The exports, one-line forwards as in every codec.
NResult TestLoadImageFromFileA(const NAChar* fileName, HNImage* pHImage) {
  return nraster::codec::LoadImageFromFileA(TestRead, fileName, pHImage);
}
NResult TestLoadImageFromFileW(const NWChar* fileName, HNImage* pHImage) {
  return nraster::codec::LoadImageFromFileW(TestRead, fileName, pHImage);
}
NResult TestLoadImageFromMemory(const void* buffer, NSizeType bufferSize, HNImage* pHImage) {
  return nraster::codec::LoadImageFromMemory(TestRead, buffer, bufferSize, pHImage);
}
NResult TestLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return nraster::codec::LoadImageFromStream(TestRead, hStream, pHImage);
}
NResult TestSaveImageToFileA(HNImage hImage, NByte version, const NAChar* fileName) {
  return nraster::codec::SaveImageToFileA(kTestWriter, hImage, fileName, {version});
}
NResult TestSaveImageToFileW(HNImage hImage, NByte version, const NWChar* fileName) {
  return nraster::codec::SaveImageToFileW(kTestWriter, hImage, fileName, {version});
}
NResult TestSaveImageToMemory(HNImage hImage, NByte version, void** ppBuffer, NSizeType* pSize) {
  return nraster::codec::SaveImageToMemory(kTestWriter, hImage, ppBuffer, pSize, {version});
}
NResult TestSaveImageToStream(HNImage hImage, NByte version, HNStream hStream) {
  return nraster::codec::SaveImageToStream(kTestWriter, hImage, hStream, {version});
}

// The format is built on the first call and lives until the program ends, so each call gives the
// same handle and callers do not free it.
NResult GetTestFormat(HNImageFormat* pValue) {
  static formatstest::ScriptedFormat format(nraster::ImageFormatCallbacks{
      .readImage = nraster::codec::ReadImageCallback<TestRead>,
      .canSaveImage = nraster::codec::CanSaveImageCallback<kTestWriter, kTestDefaults>,
      .saveImage = nraster::codec::SaveImageCallback<kTestWriter, kTestDefaults>,
  });
  *pValue = format.handle();
  return N_OK;
}

HNImage CreateImage(NPixelFormat pixelFormat) {
  HNImage image = nullptr;
  EXPECT_EQ(NImageCreate(pixelFormat, 5, 3, 0, 0, 0, &image), N_OK);
  void* pixels = nullptr;
  NImageGetPixels(image, &pixels);
  // Filling by the reported size, not by 5 × 3, also fits formats with more bytes per pixel, such
  // as RGB24.
  NSizeType size = 0;
  NImageGetSize(image, &size);
  NFillByteRow(pixels, 0x3C, size);
  return image;
}

// The lambdas fix the version at 2, since the suite's save functions have no place for an option.
// The refused image is RGB24, to which TestCanWrite answers no.
formatstest::CodecExports TestCodecExports() {
  return {
      .name = "TestCodec",
      .getFormat = GetTestFormat,
      .loadFromFileA = TestLoadImageFromFileA,
      .loadFromFileW = TestLoadImageFromFileW,
      .loadFromMemory = TestLoadImageFromMemory,
      .loadFromStream = TestLoadImageFromStream,
      .saveToFileA = [](HNImage hImage,
                        const NAChar* name) { return TestSaveImageToFileA(hImage, 2, name); },
      .saveToFileW = [](HNImage hImage,
                        const NWChar* name) { return TestSaveImageToFileW(hImage, 2, name); },
      .saveToMemory =
          [](HNImage hImage, void** ppBuffer, NSizeType* pSize) {
            return TestSaveImageToMemory(hImage, 2, ppBuffer, pSize);
          },
      .saveToStream = [](HNImage hImage,
                         HNStream hStream) { return TestSaveImageToStream(hImage, 2, hStream); },
      .createImage = [] { return CreateImage(NPF_GRAY8); },
      .createRefusedImage = [] { return CreateImage(NPF_RGB24); },
      .sampleFile = nullptr,
  };
}

INSTANTIATE_TEST_SUITE_P(TestCodec, CodecExportsTest, ::testing::Values(TestCodecExports()),
                         formatstest::CodecExportsName);

// Saves the same image by both routes and compares the version byte at offset 3: the export
// carries the caller's 7, the format's callback the default.
TEST(TestCodecOptions, TheExportsOptionReachesTheWriterAndTheCallbackUsesTheDefault) {
  HNImage image = CreateImage(NPF_GRAY8);
  void* buffer = nullptr;
  NSizeType size = 0;
  ASSERT_EQ(TestSaveImageToMemory(image, 7, &buffer, &size), N_OK);
  EXPECT_EQ(static_cast<NByte*>(buffer)[3], 7);
  // Freed now because the next save overwrites the pointer.
  NFree(buffer);
  HNImageFormat format = nullptr;
  ASSERT_EQ(GetTestFormat(&format), N_OK);
  ASSERT_EQ(NImageFormatSaveImageToMemory(format, image, &buffer, &size), N_OK);
  EXPECT_EQ(static_cast<NByte*>(buffer)[3], kTestDefaults.version);
  // 12 bytes of header and 5 × 3 pixels make 27.
  EXPECT_EQ(size, kHeaderSize + 15);
  NFree(buffer);
  NObjectFree(image);
}

}  // namespace
