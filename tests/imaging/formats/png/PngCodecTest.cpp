// The PNG writer and the reader's resolutions, byte order and failures.
#include <zlib.h>

#include <algorithm>

#include "NImageFormat.h"
#include "NImageOperations.h"
#include "Png.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/CraftedHeaders.h"
#include "formats/png/PngCodec.h"
#include "imaging/formats/png/PngReference.h"
#include "support/ErrorTestSupport.h"

namespace {

using codectest::Bytes;
using codectest::Owned;
using nraster::kPngDefaultSaveOptions;
using nraster::PngReadImage;
using nraster::PngWriteImage;

// Checks the PNG codec by passing images through its writer and reader and comparing the results
// with libpng's own view of the same files. Encode and Decode go through the exported memory
// functions, while a few tests call the stream functions, PngWriteImage or the format object.
// CreatePattern makes the source images and ExpectSamePixels compares what comes back. The failure
// tests look at the result code, at the image handle and at the message left in the last error
// record.
Bytes Encode(HNImage image, NInt level = 6) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(PngSaveImageToMemory(image, level, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

// The result is returned unchecked, so that the failure tests can compare it with the code they
// expect.
NResult Decode(const Bytes& file, Owned& image) {
  return PngLoadImageFromMemory(file.data(), static_cast<NSizeType>(file.size()), image.Out());
}

// The image comes back through a parameter because ASSERT_EQ needs a function that returns void. A
// failed assertion leaves only this function, and the calling test goes on.
void CreatePattern(NPixelFormat pixelFormat, NUInt width, NUInt height, Owned& image,
                   float resolution = 0) {
  ASSERT_EQ(NImageCreate(pixelFormat, width, height, 0, resolution, resolution, image.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(image), 0x5A);
}

// Resolutions are not compared; tests that care check them on their own. The format and size must
// agree before rows are read, and the first row that differs ends the comparison.
void ExpectSamePixels(const NImage& actual, const NImage& expected) {
  ASSERT_EQ(actual.pixelFormat, expected.pixelFormat);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  for (NUInt y = 0; y < expected.height; ++y) {
    ASSERT_EQ(codectest::RowBytes(actual, y), codectest::RowBytes(expected, y)) << "row " << y;
  }
}

TEST(PngResolutionTest, PixelsPerMetreAndInchConvertBothWays) {
  // 3780 pixels per metre are 3780 * 0.0254 = 96.012 per inch, which the reader rounds to 96.01.
  // On the way back 96.01 / 0.0254 = 3779.92, so the writer must round to the nearest number:
  // cutting off the fraction would give 3779.
  const Bytes withPhys = codectest::EncodeWithLibpng(2, 8, PNG_COLOR_TYPE_GRAY, {{1, 2}}, 3780);
  Owned image;
  ASSERT_EQ(Decode(withPhys, image), N_OK);
  EXPECT_FLOAT_EQ(codectest::ImageOf(image).horzResolution, 96.01f);
  EXPECT_FLOAT_EQ(codectest::ImageOf(image).vertResolution, 96.01f);
  EXPECT_EQ(codectest::DecodeWithLibpng(Encode(image.get())).xPixelsPerUnit, 3780u);

  ASSERT_EQ(Decode(codectest::EncodeWithLibpng(2, 8, PNG_COLOR_TYPE_GRAY, {{1, 2}}), image), N_OK);
  EXPECT_EQ(codectest::ImageOf(image).horzResolution, 0.0f);
  EXPECT_EQ(codectest::DecodeWithLibpng(Encode(image.get())).unit, -1)
      << "no pHYs without resolution";
}

TEST(PngWriteTest, RgbaRoundTripKeepsAlphaAndColourType) {
  Owned source;
  CreatePattern(NPF_RGB32_ALPHA, 7, 5, source, 300);
  const Bytes file = Encode(source.get());
  EXPECT_EQ(codectest::DecodeWithLibpng(file).colorType, PNG_COLOR_TYPE_RGB_ALPHA);
  Owned decoded;
  ASSERT_EQ(Decode(file, decoded), N_OK);
  ExpectSamePixels(codectest::ImageOf(decoded), codectest::ImageOf(source));
  // 300 per inch is stored as 11811 per metre, which is 299.9994 per inch; rounding to two
  // decimals brings back exactly 300.
  EXPECT_FLOAT_EQ(codectest::ImageOf(decoded).horzResolution, 300.0f);
}

TEST(PngWriteTest, SixteenBitSamplesAreBigEndianInTheFileAndHostOrderInTheImage) {
  const Bytes file =
      codectest::EncodeWithLibpng(1, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0, 1, 0xAB, 0xCD}});
  Owned image;
  ASSERT_EQ(Decode(file, image), N_OK);
  ASSERT_EQ(codectest::ImageOf(image).pixelFormat, NPF_RGB48);
  // Read as 16-bit numbers in host order: on a little-endian machine a missing swap would show up
  // as 0x3412 in the first sample.
  const auto* samples = static_cast<const std::uint16_t*>(codectest::ImageOf(image).planes[0]);
  EXPECT_EQ(samples[0], 0x1234);
  EXPECT_EQ(samples[1], 0x0001);
  EXPECT_EQ(samples[2], 0xABCD);

  // Taken before encoding, to show that the writer does not swap the bytes within the caller's own
  // image.
  const Bytes unchanged = codectest::RowBytes(codectest::ImageOf(image), 0);
  EXPECT_EQ(codectest::DecodeWithLibpng(Encode(image.get())).rows.at(0),
            (Bytes{0x12, 0x34, 0, 1, 0xAB, 0xCD}));
  EXPECT_EQ(codectest::RowBytes(codectest::ImageOf(image), 0), unchanged)
      << "caller's image swapped";
}

// Takes the first plane whole, with any padding at the end of its rows. The stride is widened
// first so that the product is not computed in 32 bits.
Bytes PlaneBytes(const NImage& image) {
  const auto* bytes = static_cast<const NByte*>(image.planes[0]);
  return Bytes(bytes, bytes + std::size_t{image.stride} * image.height);
}

// A source format and the format it has after being saved and loaded again.
struct NormaliseCase {
  NPixelFormat source;
  NPixelFormat loaded;
};

TEST(PngWriteTest, LayoutsPngCannotHoldAreWrittenFromACopy) {
  // The last three layouts fit into PNG as they are and come back in the same format; the others
  // are converted before writing.
  const NormaliseCase cases[] = {
      {NPF_RGB32_PREMULTIPLIED, NPF_RGB32_ALPHA},  // premultiplied becomes straight alpha
      {NPF_PLANAR_RGB24, NPF_RGB24},
      {0x00521001, 0x00401001},               // 32-bit float gray
      {0x00501001, 0x00401001},               // 32-bit gray
      {NPF_INDEXED8_ALPHA, NPF_RGB32_ALPHA},  // PLTE holds no alpha
      {NPF_INDEXED4, NPF_INDEXED4},
      {NPF_GRAY1, NPF_GRAY1},
      {0x00302101, 0x00302101},  // gray with alpha
  };
  for (const NormaliseCase& c : cases) {
    Owned source;
    // A width of 9 does not fill whole bytes in the packed formats: a row takes 2 bytes at 1 bit
    // per pixel and 5 at 4 bits, with bits left over in the last one.
    CreatePattern(c.source, 9, 4, source);
    const Bytes before = PlaneBytes(codectest::ImageOf(source));
    Owned decoded;
    ASSERT_EQ(Decode(Encode(source.get()), decoded), N_OK) << std::hex << c.source;
    EXPECT_EQ(codectest::ImageOf(decoded).pixelFormat, c.loaded) << std::hex << c.source;
    // Conversion must work on a copy, so the source's bytes are compared with those taken before
    // the save.
    EXPECT_EQ(PlaneBytes(codectest::ImageOf(source)), before) << std::hex << c.source;
  }
}

// PNG samples are unsigned: signed ones are written as the image library
// converts them, the bottom of the range as 0, not as their two's complement
// bytes (which would make the darkest signed gray 128).
TEST(PngWriteTest, SignedSamplesAreWrittenConvertedToUnsigned) {
  const NormaliseCase cases[] = {
      {0x00311001, NPF_GRAY8},   // signed 8-bit gray
      {0x00411001, 0x00401001},  // signed 16-bit gray
      {0x00313003, NPF_RGB24},   // signed 8-bit RGB
  };
  for (const NormaliseCase& c : cases) {
    Owned source;
    CreatePattern(c.source, 9, 4, source);
    Owned expected;
    // The image library's own conversion gives the expected pixels, so the test follows its
    // rounding and does not repeat the formula.
    ASSERT_EQ(NImageCreateFromImage(c.loaded, 0, source.get(), expected.Out()), N_OK);
    Owned decoded;
    ASSERT_EQ(Decode(Encode(source.get()), decoded), N_OK) << std::hex << c.source;
    ExpectSamePixels(codectest::ImageOf(decoded), codectest::ImageOf(expected));
  }
}

TEST(PngWriteTest, HigherCompressionLevelsWriteSmallerFilesOfTheSamePixels) {
  Owned source;
  CreatePattern(NPF_RGB24, 64, 64, source);
  // Level 0 stores the pixels without compressing them, which makes it the upper mark for the size
  // at level 9.
  const Bytes stored = Encode(source.get(), 0);
  const Bytes packed = Encode(source.get(), 9);
  EXPECT_LT(packed.size(), stored.size());
  Owned fromStored;
  Owned fromPacked;
  ASSERT_EQ(Decode(stored, fromStored), N_OK);
  ASSERT_EQ(Decode(packed, fromPacked), N_OK);
  ExpectSamePixels(codectest::ImageOf(fromPacked), codectest::ImageOf(fromStored));
  // The packed file was compared with the stored one above, so matching the stored one to the
  // source covers both.
  ExpectSamePixels(codectest::ImageOf(fromStored), codectest::ImageOf(source));
}

TEST(PngWriteTest, InterlacedFilesReadBackUnchanged) {
  Owned source;
  // Neither side is a multiple of 8, the block size of Adam7, so the passes end in partial blocks:
  // the first holds 2 by 2 pixels.
  CreatePattern(NPF_GRAY8, 13, 11, source);
  Owned stream;
  ASSERT_EQ(NMemoryStreamCreate(stream.Out()), N_OK);
  // The save exports take no interlace setting, so the writer is called directly with its options,
  // interlacing on and level 6.
  ASSERT_EQ(PngWriteImage(source.get(), {NTrue, 6}, stream.get()), N_OK);
  const Bytes file = codectest::WrittenBytes(stream.get());
  // Offset 28 is 8 bytes of signature, 4 of chunk length, 4 of type, 8 of width and height, then
  // one each for depth, colour type, compression and filter.
  EXPECT_EQ(file[28], PNG_INTERLACE_ADAM7) << "IHDR interlace method";
  Owned decoded;
  ASSERT_EQ(Decode(file, decoded), N_OK);
  ExpectSamePixels(codectest::ImageOf(decoded), codectest::ImageOf(source));
}

TEST(PngFailureTest, ArgumentsAndImagesTheCodecRefuses) {
  Owned image;
  CreatePattern(NPF_GRAY8, 2, 2, image);
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(PngSaveImageToMemory(nullptr, 6, &buffer, &size), N_E_ARGUMENT_NULL);
  EXPECT_EQ(PngSaveImageToMemory(image.get(), 6, &buffer, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(PngSaveImageToStream(image.get(), 6, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(PngWriteImage(image.get(), kPngDefaultSaveOptions, nullptr), N_E_ARGUMENT_NULL);
  Owned notRead;
  EXPECT_EQ(PngLoadImageFromStream(nullptr, notRead.Out()), N_E_ARGUMENT_NULL);
  EXPECT_EQ(PngReadImage(nullptr, notRead.Out()), N_E_ARGUMENT_NULL);

  Owned unspecified;
  // Such an image can be created, so it is the codec that has to refuse it, and with a code other
  // than the one for null arguments.
  ASSERT_EQ(NImageCreate(0x00301000, 2, 2, 0, 0, 0, unspecified.Out()), N_OK);
  EXPECT_EQ(PngSaveImageToMemory(unspecified.get(), 6, &buffer, &size), N_E_NOT_SUPPORTED);
  // No refused save may leave a block behind; nothing here would free it.
  EXPECT_EQ(buffer, nullptr);
}

TEST(PngFormatTest, FormatSaveWritesWhatTheExportWritesAtLevelSix) {
  Owned image;
  CreatePattern(NPF_RGB24, 20, 10, image, 72);
  HNImageFormat png = nullptr;
  ASSERT_EQ(NImageFormatGetPng(&png), N_OK);
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  ASSERT_EQ(NImageFormatSaveImageToMemory(png, image.get(), &buffer.block, &size), N_OK);
  const Bytes file = codectest::BytesOf(buffer.block, size);
  // The format object is given no level, so equal bytes show that its default is the level 6 of
  // the export.
  EXPECT_EQ(file, Encode(image.get(), 6));
  Owned decoded;
  ASSERT_EQ(NImageFormatLoadImageFromMemory(png, file.data(), size, decoded.Out()), N_OK);
  ExpectSamePixels(codectest::ImageOf(decoded), codectest::ImageOf(image));
}

TEST(PngFailureTest, LibpngAndStreamFailuresEndInMinusOne) {
  Owned image;
  CreatePattern(NPF_RGB24, 32, 32, image);
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(PngSaveImageToMemory(image.get(), 42, &buffer, &size), N_E_FAILED) << "zlib's levels";

  // The signature, IHDR and IEND alone take 8 + 25 + 12 = 45 of the 100 bytes, which leaves too
  // little for the pixels, so the stream fails in the middle of writing.
  Bytes small(100);
  Owned fixed;
  ASSERT_EQ(NMemoryStreamCreateFromBufferForWrite(small.data(), 100, fixed.Out()), N_OK);
  EXPECT_EQ(PngSaveImageToStream(image.get(), 6, fixed.get()), N_E_FAILED);

  const Bytes file = Encode(image.get());
  Owned decoded;
  // Half a file still has a valid header, so the failure comes after reading has begun, and even
  // then no partial image may be handed out.
  EXPECT_EQ(Decode(Bytes(file.begin(), file.begin() + file.size() / 2), decoded), N_E_FAILED);
  EXPECT_EQ(decoded.get(), nullptr);
  Owned empty;
  ASSERT_EQ(NMemoryStreamCreate(empty.Out()), N_OK);
  EXPECT_EQ(PngLoadImageFromStream(empty.get(), decoded.Out()), N_E_FAILED);
  EXPECT_EQ(NErrorRecordGetCode(NErrorGetLast()), N_E_FAILED);
}

// The code stays -1 for every libpng failure; the record's text says what
// was wrong with the data instead of the code's bare "Operation failed".
TEST(PngFailureTest, FailuresOfTheDataSayWhatWasWrong) {
  Owned image;
  CreatePattern(NPF_GRAY8, 16, 16, image);
  const Bytes file = Encode(image.get());
  // Twenty bytes end inside IHDR, after the signature, the chunk's length and type, and the width.
  // The 64 letters are more than a signature needs, so they fail for their content and not for
  // being too short.
  const struct {
    const char* name;
    Bytes data;
    std::u16string message;
  } cases[] = {
      {"cut short", Bytes(file.begin(), file.begin() + 20), u"The PNG data ends early"},
      {"not a PNG", Bytes(64, 'x'), u"Not a PNG file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned decoded;
    EXPECT_EQ(Decode(c.data, decoded), N_E_FAILED);
    EXPECT_EQ(testsupport::LastCode(), N_E_FAILED);
    EXPECT_EQ(testsupport::LastMessage(), c.message);
  }
  // An empty stream must give the same message as a file that is cut short, not the one for
  // foreign data.
  Owned empty;
  Owned decoded;
  ASSERT_EQ(NMemoryStreamCreate(empty.Out()), N_OK);
  EXPECT_EQ(PngLoadImageFromStream(empty.get(), decoded.Out()), N_E_FAILED);
  EXPECT_EQ(testsupport::LastMessage(), u"The PNG data ends early");
}

// No zlib stream inflates to more than 1032 times its size: a header that
// claims more pixels than the rest of the file can hold is refused with -13
// before an image of the claimed size is made (for a claim past the 4 GB
// block limit, that making would fail with -12 first). Files that compress
// as well as zlib can still load.
TEST(PngFailureTest, AHeaderClaimingMorePixelsThanTheDataCanHoldFailsBeforeTheImageIsMade) {
  Owned small;
  CreatePattern(NPF_RGB32_ALPHA, 8, 8, small);
  const Bytes file = Encode(small.get());
  Owned image;
  // At 4 bytes a pixel the first claim is about 17 GB, past the block limit, and the second 1.6
  // GB, below it. Both must be refused with the same code, which shows that the check comes before
  // the allocation.
  EXPECT_EQ(Decode(codectest::PngWithSize(file, 65535, 65535), image), N_E_FORMAT);
  EXPECT_EQ(Decode(codectest::PngWithSize(file, 20000, 20000), image), N_E_FORMAT);
  EXPECT_EQ(image.get(), nullptr);

  Owned zeros;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 1000, 1000, 0, 0, 0, zeros.Out()), N_OK);
  // A single run covers the image only if its rows follow each other without padding; keep that in
  // mind when changing the width.
  std::fill_n(nraster::RowOf(codectest::ImageOf(zeros), 0, 0), 1000 * 1000, NByte{0});
  // The 1000 rows are 1,001,000 bytes with their filter bytes, which zlib can pack into roughly 1
  // KB. A bound set too tight would refuse this valid file.
  ASSERT_EQ(Decode(Encode(zeros.get(), 9), image), N_OK);
  ExpectSamePixels(codectest::ImageOf(image), codectest::ImageOf(zeros));
}

// The reader stops after the image data, as it always has: files whose
// pixels are complete load although their end chunk is cut or missing, and
// indices past the palette are left to the image library, which maps them
// to the first entry.
TEST(PngFailureTest, BrokenFilesFailWithMinusOneUnlessThePixelsAreComplete) {
  SKIP_WITHOUT_SHARED_DATA("formats/png-invalid");
  const std::pair<const char*, NResult> cases[] = {
      {"invalid-crc32.png", N_E_FAILED}, {"invalid-zlib.png", N_E_FAILED},
      {"invalid-trunc.png", N_OK},       {"invalid-noend.png", N_OK},
      {"invalid-palette.png", N_OK},
  };
  for (const auto& [name, expected] : cases) {
    const Bytes file =
        codectest::ReadFileBytes(codectest::SharedDataPath("formats/png-invalid") / name);
    // An empty result means the sample could not be read; without this check its failure to decode
    // could pass for the expected one.
    ASSERT_FALSE(file.empty()) << name;
    Owned image;
    EXPECT_EQ(Decode(file, image), expected) << name;
    // A handle must be there exactly when the load succeeded.
    EXPECT_EQ(image.get() != nullptr, expected == N_OK) << name;
    Owned rgb;
    if (image.get() != nullptr) {
      // Converting to RGB looks up the palette for each pixel, so indices past its end are put to
      // use here and not just loaded.
      EXPECT_EQ(NImageCreateFromImage(NPF_RGB24, 0, image.get(), rgb.Out()), N_OK) << name;
    }
  }
}

}  // namespace
