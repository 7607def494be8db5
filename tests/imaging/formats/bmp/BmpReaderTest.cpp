// The BMP reader's checks and its decoding edge cases, on files built field
// by field.
#include <functional>

#include "NMemoryStream.h"
#include "imaging/formats/bmp/BmpTestSupport.h"

namespace bmptest {
namespace {

// A 2 x 2, 24-bit bottom-up file with a 40-byte header.
BmpFile Rgb2x2() {
  BmpFile file;
  file.pixels = Bytes(16, 0x40);
  return file;
}

// An 8-bit file with an OS/2 2.x header of 64 bytes, fields from offset 40:
// units, reserved, recording, rendering, two sizes, encoding, identifier.
BmpFile Os2V2(NUShort units = 0, NUShort recording = 0, NUShort rendering = 0, NUInt size1 = 0,
              NUInt size2 = 0, NUInt encoding = 0) {
  BmpFile file;
  file.headerSize = 64;
  file.bitsPerPixel = 8;
  file.colorsUsed = 2;
  BmpFile::Put16(file.headerTail, units);
  BmpFile::Put16(file.headerTail, 0);
  BmpFile::Put16(file.headerTail, recording);
  BmpFile::Put16(file.headerTail, rendering);
  for (NUInt value : {size1, size2, encoding, 0u}) BmpFile::Put32(file.headerTail, value);
  file.afterHeader = Bytes(8, 0);
  file.pixels = Bytes(8, 1);
  return file;
}

// A 16-bit file with bit fields and the given masks after a 40-byte header,
// or inside a 56-byte one when there is an alpha mask.
BmpFile BitFields16(NUInt red, NUInt green, NUInt blue, NUInt alpha = 0) {
  BmpFile file = Rgb2x2();
  file.bitsPerPixel = 16;
  file.compression = 3;
  if (alpha != 0) {
    file.headerSize = 56;
    file.headerTail = Words32({red, green, blue, alpha});
  } else {
    file.afterHeader = Words32({red, green, blue});
  }
  file.pixels = Bytes(8, 0);
  return file;
}

// A 24-bit file with a version 4 or 5 header and the colour-space type (and
// rendering intent) given.
BmpFile Versioned(NUInt headerSize, NUInt colorSpace, NUInt intent = 4) {
  BmpFile file = Rgb2x2();
  file.headerSize = headerSize;
  file.headerTail = Words32({0xFF0000, 0xFF00, 0xFF, 0, colorSpace});
  file.headerTail.resize(108 - 40);
  BmpFile::Put32(file.headerTail, intent);
  return file;
}

template <typename Change>
BmpFile With(BmpFile file, Change change) {
  change(file);
  return file;
}

struct ErrorCase {
  const char* name;
  Bytes bytes;
  NResult expected;
};

std::vector<ErrorCase> ErrorCases() {
  Bytes windows1x = {0, 0, 2, 0, 2, 0, 8, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes unknown = Rgb2x2().Build();
  unknown[0] = 'X';
  Bytes truncatedHeader = Rgb2x2().Build();
  truncatedHeader.resize(30);
  Bytes truncatedRows = Rgb2x2().Build();
  truncatedRows.resize(truncatedRows.size() - 10);
  const auto rle8 = [](BmpFile& f) {
    f.bitsPerPixel = 8;
    f.compression = 1;
    f.colorsUsed = 2;
    f.afterHeader = Bytes(8, 0);
  };
  return {
      {"unknown signature", unknown, N_E_FORMAT},
      {"Windows 1.x bitmap", windows1x, N_E_FORMAT},
      {"header size below 12", With(Rgb2x2(), [](BmpFile& f) { f.headerSize = 8; }).Build(),
       N_E_FORMAT},
      {"header size 13", With(Rgb2x2(), [](BmpFile& f) { f.headerSize = 13; }).Build(), N_E_FORMAT},
      {"header size 38", With(Rgb2x2(), [](BmpFile& f) { f.headerSize = 38; }).Build(), N_E_FORMAT},
      {"negative width", With(Rgb2x2(), [](BmpFile& f) { f.width = -2; }).Build(), N_E_FORMAT},
      {"negative OS/2 1.x width",
       With(Rgb2x2(), [](BmpFile& f) { f.headerSize = 12, f.width = -2; }).Build(), N_E_FORMAT},
      {"two planes", With(Rgb2x2(), [](BmpFile& f) { f.planes = 2; }).Build(), N_E_FORMAT},
      {"RLE8 of 24 bits", With(Rgb2x2(), [](BmpFile& f) { f.compression = 1; }).Build(),
       N_E_FORMAT},
      {"compression 6", With(Rgb2x2(), [](BmpFile& f) { f.compression = 6; }).Build(), N_E_FORMAT},
      {"bit fields of 8 bits",
       With(Rgb2x2(), [](BmpFile& f) { f.bitsPerPixel = 8, f.compression = 3; }).Build(),
       N_E_FORMAT},
      {"OS/2 2.x 24-bit rows", With(Os2V2(), [](BmpFile& f) { f.bitsPerPixel = 24; }).Build(),
       N_E_FORMAT},
      {"OS/2 2.x compression 5", With(Os2V2(), [](BmpFile& f) { f.compression = 5; }).Build(),
       N_E_FORMAT},
      {"RLE8 without data size", With(Rgb2x2(), rle8).Build(), N_E_FORMAT},
      {"257 colours of 8 bits",
       With(Rgb2x2(), [](BmpFile& f) { f.bitsPerPixel = 8, f.colorsUsed = 257; }).Build(),
       N_E_FORMAT},
      {"17 colours of 4 bits",
       With(Rgb2x2(), [](BmpFile& f) { f.bitsPerPixel = 4, f.colorsUsed = 17; }).Build(),
       N_E_FORMAT},
      {"257 colours of 24 bits", With(Rgb2x2(), [](BmpFile& f) { f.colorsUsed = 257; }).Build(),
       N_E_FORMAT},
      {"more important colours than used",
       With(Rgb2x2(), [](BmpFile& f) { f.bitsPerPixel = 1, f.colorsImportant = 3; }).Build(),
       N_E_FORMAT},
      {"OS/2 2.x units", Os2V2(1).Build(), N_E_FORMAT},
      {"OS/2 2.x top-down recording", Os2V2(0, 1).Build(), N_E_FORMAT},
      {"OS/2 2.x rendering 4", Os2V2(0, 0, 4).Build(), N_E_FORMAT},
      {"OS/2 2.x colour encoding", Os2V2(0, 0, 0, 0, 0, 1).Build(), N_E_FORMAT},
      {"OS/2 2.x halftoning size above 100", Os2V2(0, 0, 1, 101).Build(), N_E_FORMAT},
      {"OS/2 2.x size wider than the image", Os2V2(0, 0, 2, 3, 0).Build(), N_E_FORMAT},
      {"OS/2 2.x hot spot right of the image",
       With(Os2V2(), [](BmpFile& f) { f.hotSpotX = 2; }).Build(), N_E_FORMAT},
      {"OS/2 2.x hot spot below the image",
       With(Os2V2(), [](BmpFile& f) { f.hotSpotY = 2; }).Build(), N_E_FORMAT},
      {"unknown colour space", Versioned(108, 0x41424344).Build(), N_E_FORMAT},
      {"linked profile in a version 4 header", Versioned(108, 0x4C494E4B).Build(), N_E_FORMAT},
      {"rendering intent 3", Versioned(124, 0x73524742, 3).Build(), N_E_FORMAT},
      {"overlapping masks", BitFields16(0x0F00, 0x0F0F, 0).Build(), N_E_FORMAT},
      {"mask with a gap", BitFields16(0x0505, 0, 0).Build(), N_E_FORMAT},
      {"16-bit colour mask above 16 bits", BitFields16(0xFF0000, 0xFF00, 0xFF).Build(), N_E_FORMAT},
      {"16-bit alpha mask above 16 bits", BitFields16(0xF00, 0xF0, 0xF, 0x10000).Build(),
       N_E_FORMAT},
      {"colour table in a 24-bit file",
       With(Rgb2x2(), [](BmpFile& f) { f.colorsUsed = 16, f.afterHeader = Bytes(64, 0); }).Build(),
       N_E_ARGUMENT_OUT_OF_RANGE},
      {"mask longer than 16 bits",
       With(BitFields16(0xFFFFF000, 0xF00, 0xFF), [](BmpFile& f) { f.bitsPerPixel = 32; }).Build(),
       N_E_NOT_SUPPORTED},
      {"embedded data of 0 bits",
       With(Rgb2x2(), [](BmpFile& f) { f.bitsPerPixel = 0, f.compression = 4, f.imageSize = 4; })
           .Build(),
       N_E_ARGUMENT},
      {"Huffman 1D",
       With(Os2V2(), [](BmpFile& f) { f.bitsPerPixel = 1, f.compression = 3, f.imageSize = 8; })
           .Build(),
       N_E_NOT_IMPLEMENTED},
      {"embedded JPEG",
       With(Rgb2x2(), [](BmpFile& f) { f.compression = 4, f.imageSize = 16; }).Build(),
       N_E_NOT_IMPLEMENTED},
      {"embedded PNG",
       With(Rgb2x2(), [](BmpFile& f) { f.compression = 5, f.imageSize = 16; }).Build(),
       N_E_NOT_IMPLEMENTED},
      {"truncated header", truncatedHeader, N_E_END_OF_STREAM},
      {"truncated rows", truncatedRows, N_E_END_OF_STREAM},
      // Refused before the image is made: making it would fail with -12,
      // the claimed 4.8 GB being past the block limit.
      {"rows claimed past the end of the data",
       With(Rgb2x2(), [](BmpFile& f) { f.width = 40000, f.height = 40000; }).Build(),
       N_E_END_OF_STREAM},
  };
}

TEST(BmpReader, RefusesBrokenFilesWithTheirCodes) {
  for (const ErrorCase& c : ErrorCases()) {
    NResult result = N_OK;
    const ImagePtr image = Load(c.bytes, result);
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_EQ(image, nullptr) << c.name;
  }
}

TEST(BmpReader, NullArguments) {
  HNImage hImage = nullptr;
  EXPECT_EQ(BmpLoadImageFromStream(nullptr, &hImage), N_E_ARGUMENT_NULL);
  const Bytes bytes = Rgb2x2().Build();
  HNStream hStream = nullptr;
  ASSERT_EQ(NMemoryStreamCreateFromBufferForRead(bytes.data(), bytes.size(), &hStream), N_OK);
  EXPECT_EQ(BmpLoadImageFromStream(hStream, nullptr), N_E_ARGUMENT_NULL);
  NObjectFree(hStream);
}

// Pixels of a decoded image, row after row, as its samples.
std::vector<NUInt> Pixels(const BmpFile& file) {
  NResult result = N_OK;
  const ImagePtr image = Load(file.Build(), result);
  EXPECT_EQ(result, N_OK);
  return image ? SamplesOf(image.get()).values : std::vector<NUInt>{};
}

TEST(BmpReader, VersionFiveHeadersMayNameProfiles) {
  for (NUInt colorSpace : {0x4C494E4Bu, 0x4D424544u}) {
    EXPECT_EQ(Pixels(Versioned(124, colorSpace)), std::vector<NUInt>(12, 0x40)) << colorSpace;
  }
}

TEST(BmpReader, LastRowNeedsNoPadding) {
  BmpFile file = Rgb2x2();
  file.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(Pixels(file), (std::vector<NUInt>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

TEST(BmpReader, NegativeHeightStoresRowsTopDown) {
  BmpFile file = Rgb2x2();
  file.width = 1;
  file.height = -3;
  file.pixels = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
  EXPECT_EQ(Pixels(file), (std::vector<NUInt>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
}

TEST(BmpReader, SixteenBitRowsUseTheDefaultMasks) {
  BmpFile file = Rgb2x2();
  file.width = 1;
  file.height = 1;
  file.bitsPerPixel = 16;
  file.pixels = {0xFF, 0x7F, 0, 0};
  NResult result = N_OK;
  const ImagePtr image = Load(file.Build(), result);
  ASSERT_EQ(result, N_OK);
  EXPECT_EQ(nraster::ImageOf(image.get()).pixelFormat, NPF_RGB24);
  EXPECT_EQ(SamplesOf(image.get()).values, (std::vector<NUInt>{255, 255, 255}));
}

TEST(BmpReader, ZeroSizesGiveImagesOfZerosOneWideOrHigh) {
  BmpFile file = Rgb2x2();
  file.width = 0;
  file.pixels.clear();
  EXPECT_EQ(Pixels(file), (std::vector<NUInt>(6, 0)));
  file.height = 0;
  EXPECT_EQ(Pixels(file), (std::vector<NUInt>(3, 0)));
}

TEST(BmpReader, ResolutionsInPixelsPerInch) {
  BmpFile file = Rgb2x2();
  file.vertPixelsPerMetre = -5;
  NResult result = N_OK;
  const ImagePtr image = Load(file.Build(), result);
  ASSERT_EQ(result, N_OK);
  EXPECT_FLOAT_EQ(nraster::ImageOf(image.get()).horzResolution, 96.01f);
  EXPECT_EQ(nraster::ImageOf(image.get()).vertResolution, 0.0f);
}

// An 8-bit RLE file of the given size whose palette maps index i to gray i.
BmpFile Rle8(NInt width, NInt height, Bytes data) {
  BmpFile file;
  file.width = width;
  file.height = height;
  file.bitsPerPixel = 8;
  file.compression = 1;
  file.imageSize = NUInt(data.size());
  for (NUInt i = 0; i < 256; ++i)
    file.afterHeader.insert(file.afterHeader.end(), {NByte(i), NByte(i), NByte(i), 0});
  file.pixels = std::move(data);
  return file;
}

// The red samples of a decoded gray-palette image: its indices.
std::vector<NUInt> Indices(const BmpFile& file) {
  std::vector<NUInt> indices;
  const std::vector<NUInt> samples = Pixels(file);
  for (std::size_t i = 0; i < samples.size(); i += 3) indices.push_back(samples[i]);
  return indices;
}

TEST(BmpReader, Rle8EdgeCases) {
  // End of bitmap first: all zero.
  EXPECT_EQ(Indices(Rle8(3, 2, {0, 1})), (std::vector<NUInt>(6, 0)));
  // A run of 5 at column width - 2 stores two pixels, wraps at the padded
  // width of 8 and goes on in the next row up.
  EXPECT_EQ(Indices(Rle8(6, 2, {4, 1, 5, 2, 0, 1})),
            (std::vector<NUInt>{2, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
  // An end of line right after a wrap does not skip a row; one at the start
  // does.
  EXPECT_EQ(Indices(Rle8(4, 3, {4, 7, 0, 0, 1, 9, 0, 1})),
            (std::vector<NUInt>{0, 0, 0, 0, 9, 0, 0, 0, 7, 7, 7, 7}));
  EXPECT_EQ(Indices(Rle8(2, 2, {0, 0, 1, 5})), (std::vector<NUInt>{5, 0, 0, 0}));
  // A delta, an absolute copy with padding, and data that ends early.
  EXPECT_EQ(Indices(Rle8(4, 2, {0, 2, 1, 1, 0, 3, 4, 5, 6, 0, 2})),
            (std::vector<NUInt>{0, 4, 5, 6, 0, 0, 0, 0}));
  // Bytes past the data size are not read, even where the stream has them.
  BmpFile cut = Rle8(2, 2, {4, 5, 4, 7});
  cut.imageSize = 2;
  EXPECT_EQ(Indices(cut), (std::vector<NUInt>{0, 0, 5, 5}));
}

}  // namespace
}  // namespace bmptest
