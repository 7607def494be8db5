// The NIST IHead codec: the header's fields as the reader takes them, raw
// and compressed pixel data, and the writer.
#include <functional>

#include "IHead.h"
#include "NImageOperations.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/ihead/IHeadTestSupport.h"

namespace {

using codectest::Owned;
using iheadtest::FileOf;
using iheadtest::IHeadFields;
using imagingtest::Bytes;

// Read four to a row, these make row 0 of 1 to 4 and row 1 of 5 to 8. The tests on missing data
// count on there being exactly eight bytes.
const Bytes kPixels = {1, 2, 3, 4, 5, 6, 7, 8};

NResult Load(const Bytes& file, Owned& image) {
  return IHeadLoadImageFromMemory(file.data(), file.size(), image.Out());
}

// Starts from the default header and lets the test change single fields, so a different result can
// be traced to the edited fields. The data is not adjusted to the edits; tests of larger images
// pass their own.
NResult LoadWith(const std::function<void(IHeadFields&)>& edit, Owned& image,
                 const Bytes& data = kPixels) {
  IHeadFields fields;
  edit(fields);
  return Load(FileOf(fields, data), image);
}

TEST(IHeadReader, A500By600FileWithDensity500) {
  Owned image;
  // The one density value must appear as both resolutions, and at 8 bits per pixel the stride
  // equals the width, with no padding.
  ASSERT_EQ(LoadWith(
                [](IHeadFields& f) {
                  f.width = "500";
                  f.height = "600";
                  f.density = "500";
                },
                image, Bytes(500 * 600, 7)),
            N_OK);
  const NImage& read = codectest::ImageOf(image);
  EXPECT_EQ(read.pixelFormat, NPF_GRAY8);
  EXPECT_EQ(read.stride, 500u);
  EXPECT_EQ(read.horzResolution, 500.0f);
  EXPECT_EQ(read.vertResolution, 500.0f);
}

TEST(IHeadReader, RowsArePaddedToTheAlignment) {
  struct AlignCase {
    const char* align;
    NUInt stride;
    Bytes rows;
  };
  // Ten 1-bit pixels take 10 bits, which round up to 2 bytes at an alignment of 16 and to 4 at 32.
  // The image keeps the stride of the file.
  const AlignCase cases[] = {
      {"16", 2, {0xA5, 0xC0, 0x5A, 0x40}},
      {"32", 4, {0xA5, 0xC0, 0, 0, 0x5A, 0x40, 0, 0}},
  };
  for (const AlignCase& c : cases) {
    Owned image;
    ASSERT_EQ(LoadWith(
                  [&c](IHeadFields& f) {
                    f.width = "10";
                    f.depth = "1";
                    f.align = c.align;
                  },
                  image, c.rows),
              N_OK)
        << c.align;
    const NImage& read = codectest::ImageOf(image);
    EXPECT_EQ(read.pixelFormat, NPF_GRAY1);
    EXPECT_EQ(read.stride, c.stride);
    // Row 1 starts at byte 2 or byte 4 depending on the alignment, so a reader that ignored the
    // padding would return zeros in the second case. The comparison covers the two pixel bytes
    // only.
    EXPECT_EQ(codectest::RowBytes(read, 1), Bytes({0x5A, 0x40})) << c.align;
  }
}

TEST(IHeadReader, DepthAndSignGiveThePixelFormat) {
  struct FormatCase {
    const char* depth;
    const char* issigned;
    NResult result;
    NPixelFormat pixelFormat;
  };
  // The sign flag changes the format at depth 8 and is refused at depth 4 with an argument error,
  // not as unsupported.
  const FormatCase cases[] = {
      {"1", "0", N_OK, 0x1001},        {"2", "0", N_OK, 0x101001},
      {"4", "0", N_OK, 0x201001},      {"8", "1", N_OK, 0x311001},
      {"4", "1", N_E_ARGUMENT, 0},
  };
  for (const FormatCase& c : cases) {
    Owned image;
    ASSERT_EQ(LoadWith(
                  [&c](IHeadFields& f) {
                    f.depth = c.depth;
                    f.issigned = c.issigned;
                  },
                  image),
              c.result)
        << c.depth << " " << c.issigned;
    // A refused file leaves no image to look at.
    if (c.result == N_OK) {
      EXPECT_EQ(codectest::ImageOf(image).pixelFormat, c.pixelFormat);
    }
  }
}

TEST(IHeadReader, HeaderFieldRules) {
  struct FieldCase {
    const char* what;
    std::function<void(IHeadFields&)> edit;
    NResult expected;
  };
  // The error tells the kind of problem: text that is missing or malformed is a format error, a
  // readable value the codec does not handle is unsupported, a width of 0 is out of range, and a
  // size larger than the data ends the stream.
  const FieldCase cases[] = {
      {"header length 287", [](auto& f) { f.headerLength = "287"; }, N_E_FORMAT},
      {"no header length", [](auto& f) { f.headerLength = ""; }, N_E_FORMAT},
      {"no width", [](auto& f) { f.width = ""; }, N_E_FORMAT},
      {"negative height", [](auto& f) { f.height = "-2"; }, N_E_FORMAT},
      {"width of letters", [](auto& f) { f.width = "four"; }, N_E_FORMAT},
      {"flag 2", [](auto& f) { f.sigbit = "2"; }, N_E_FORMAT},
      {"flag x", [](auto& f) { f.byteOrder = "x"; }, N_E_FORMAT},
      {"depth 16", [](auto& f) { f.depth = "16"; }, N_E_NOT_SUPPORTED},
      {"depth 3", [](auto& f) { f.depth = "3"; }, N_E_NOT_SUPPORTED},
      {"compression 5", [](auto& f) { f.compress = "5"; }, N_E_NOT_SUPPORTED},
      {"align 12", [](auto& f) { f.align = "12"; }, N_E_NOT_SUPPORTED},
      {"align 0", [](auto& f) { f.align = "0"; }, N_E_NOT_SUPPORTED},
      {"unit size 16", [](auto& f) { f.unitsize = "16"; }, N_E_NOT_SUPPORTED},
      {"significant bit 1", [](auto& f) { f.sigbit = "1"; }, N_E_NOT_SUPPORTED},
      {"column-major", [](auto& f) { f.rmcm = "1"; }, N_E_NOT_SUPPORTED},
      {"bottom to top", [](auto& f) { f.tbbt = "1"; }, N_E_NOT_SUPPORTED},
      {"right to left", [](auto& f) { f.lrrl = "1"; }, N_E_NOT_SUPPORTED},
      {"compressed with align 16",
       [](auto& f) {
         // Both values are accepted separately elsewhere in these tests; only the combination is
         // refused.
         f.compress = "6";
         f.align = "16";
       },
       N_E_NOT_SUPPORTED},
      // Compressed data holds one byte per pixel.
      {"compressed of depth 4",
       [](auto& f) {
         f.compress = "6";
         f.depth = "4";
       },
       N_E_NOT_SUPPORTED},
      {"width 0", [](auto& f) { f.width = "0"; }, N_E_ARGUMENT_OUT_OF_RANGE},
      {"rows beyond the data", [](auto& f) { f.height = "3"; }, N_E_END_OF_STREAM},
      {"compressed data beyond the file",
       [](auto& f) {
         // The length field promises 100 bytes where only the eight of kPixels follow.
         f.compress = "6";
         f.complen = "100";
       },
       N_E_END_OF_STREAM},
      {"10^14 pixels", [](auto& f) { f.width = f.height = "9999999"; }, N_E_END_OF_STREAM},
      {"compressed 10^14 pixels",
       [](auto& f) {
         // The product of the two sizes does not fit in 32 bits. Here the eight bytes promised by
         // complen are present, so the stream does not end early and the fault has to be found in
         // the compressed data.
         f.width = f.height = "9999999";
         f.compress = "6";
         f.complen = "8";
       },
       N_E_FORMAT},
  };
  for (const FieldCase& c : cases) {
    Owned image;
    EXPECT_EQ(LoadWith(c.edit, image), c.expected) << c.what;
    // No failure may leave an image behind.
    EXPECT_EQ(image.get(), nullptr) << c.what;
  }
}

TEST(IHeadReader, EmptyFieldsTakeTheirDefaultsAndNumbersReadAsScanned) {
  Owned image;
  ASSERT_EQ(LoadWith(
                [](IHeadFields& f) {
                  // Flags may be empty, unlike the width and the header length in
                  // HeaderFieldRules.
                  f.sigbit = f.issigned = f.rmcm = "";
                  // Leading blanks and a plus sign are skipped, and reading stops at the first
                  // character that is no digit, so "72dpi" gives 72. Text without any leading
                  // number, such as "four", is refused.
                  f.width = " +4";
                  f.density = "72dpi";
                },
                image),
            N_OK);
  const NImage& read = codectest::ImageOf(image);
  EXPECT_EQ(read.width, 4u);
  EXPECT_EQ(read.stride, 4u);
  EXPECT_EQ(read.horzResolution, 72.0f);
  EXPECT_EQ(codectest::RowBytes(read, 1), Bytes({5, 6, 7, 8}));
}

TEST(IHeadReader, TruncatedFilesEndTheStream) {
  const Bytes file = FileOf(IHeadFields{}, kPixels);
  // The file has 296 header bytes and 8 of pixels. The lengths cut it inside the first field, one
  // byte before the end of the header and one byte before the end of the pixels.
  for (const std::size_t length : {std::size_t{1}, std::size_t{295}, std::size_t{303}}) {
    Owned image;
    EXPECT_EQ(IHeadLoadImageFromMemory(file.data(), length, image.Out()), N_E_END_OF_STREAM)
        << length;
  }
}

// A picture with smooth parts, edges and every byte value.
Bytes Picture(std::size_t width, std::size_t height) {
  Bytes pixels(width * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::size_t x = i % width;
    const std::size_t y = i / width;
    // A slope, blocks of 7 by 3 pixels raised by 97, and a ripple of 0 to 2. The sum can reach 354
    // and wraps in the cast, which adds sharp jumps: 349 becomes 93.
    pixels[i] = static_cast<NByte>((x * 9 + y * 5) % 256 + ((x / 7 + y / 3) % 2) * 97 + i % 3);
  }
  return pixels;
}

TEST(IHeadCompressed, EveryPredictorDecodesExactly) {
  const Bytes pixels = Picture(23, 17);
  // Every predictor number the format allows must give back the same pixels, since the compression
  // is lossless.
  for (int predictor = 1; predictor <= 7; ++predictor) {
    Owned image;
    ASSERT_EQ(Load(iheadtest::CompressedFile(pixels, 23, predictor), image), N_OK) << predictor;
    const NImage& read = codectest::ImageOf(image);
    ASSERT_EQ(read.pixelFormat, NPF_GRAY8);
    // Must hold before the comparison below, which reads the plane as one block and would take in
    // padding if the stride were larger than the width.
    ASSERT_EQ(read.stride, 23u);
    const auto* decoded = static_cast<const NByte*>(read.planes[0]);
    EXPECT_EQ(Bytes(decoded, decoded + pixels.size()), pixels) << "predictor " << predictor;
  }
}

TEST(IHeadCompressed, AFirstDifferenceOfSizeZeroIsPixel128) {
  // Prediction starts from 128, the middle of the 8-bit range, so in this flat picture every
  // difference is 0 and carries no extra bits.
  const Bytes gray(12, 128);
  Owned image;
  ASSERT_EQ(Load(iheadtest::CompressedFile(gray, 4, 1), image), N_OK);
  EXPECT_EQ(codectest::RowBytes(codectest::ImageOf(image), 0), Bytes(4, 128));
}

TEST(IHeadCompressed, PredictorsOutsideOneToSevenFailWhereNeeded) {
  Bytes file = iheadtest::CompressedFile(Picture(5, 3), 5, 4);
  // The predictor byte follows the table block.
  const std::size_t predictorAt = 296 + 1 + file[296];
  ASSERT_EQ(file[predictorAt], 4);
  // The picture has three rows, so the predictor is needed from the second row on and the bad
  // number cannot go unnoticed.
  file[predictorAt] = 9;
  Owned image;
  EXPECT_EQ(Load(file, image), N_E_ARGUMENT);
  // A single row needs no predictor.
  Bytes row = iheadtest::CompressedFile(Picture(5, 1), 5, 4);
  // 0 is outside the range as well, but with one row each pixel is predicted from its left
  // neighbour and the number is not used.
  row[296 + 1 + row[296]] = 0;
  EXPECT_EQ(Load(row, image), N_OK);
}

TEST(IHeadCompressed, CorruptDataIsAFormatError) {
  const Bytes valid = iheadtest::EncodeCompressed(Picture(6, 4), 6, 1);
  // The length field is taken from the damaged data, so it always matches and the decoder itself
  // has to find the damage.
  const auto fileOf = [](const Bytes& data) {
    IHeadFields fields;
    fields.width = "6";
    fields.height = "4";
    fields.compress = "6";
    fields.complen = std::to_string(data.size());
    return FileOf(fields, data);
  };
  struct CorruptCase {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // Byte 0 is the length of the table block, bytes 1 to 10 are the code counts, and the symbols
  // run from byte 11 to the end of the block. The predictor follows, then the coded pixels.
  // Resizing to d[0] + 3 thus leaves one byte of coded pixels, and d[0] + 1 cuts just before the
  // predictor.
  const CorruptCase cases[] = {
      {"table shorter than its counts", [](Bytes& d) { d[0] = 9; }},
      {"counts beyond the symbols", [](Bytes& d) { d[10] = 200; }},
      {"no codes at all", [](Bytes& d) { std::fill(d.begin() + 1, d.begin() + 11, 0); }},
      {"a size of 12", [](Bytes& d) { std::fill(d.begin() + 11, d.begin() + 1 + d[0], 12); }},
      {"data that ends early", [](Bytes& d) { d.resize(d[0] + 3u); }},
      {"no predictor", [](Bytes& d) { d.resize(d[0] + 1u); }},
  };
  for (const CorruptCase& c : cases) {
    // Each case edits a fresh copy, so damage does not add up.
    Bytes data = valid;
    c.damage(data);
    Owned image;
    EXPECT_EQ(Load(fileOf(data), image), N_E_FORMAT) << c.what;
  }
}

// The header the writer makes, field by field.
std::string FieldText(const Bytes& file, std::size_t offset, std::size_t size) {
  std::string text(file.begin() + static_cast<std::ptrdiff_t>(offset),
                   file.begin() + static_cast<std::ptrdiff_t>(offset + size));
  // Cuts at the first zero byte. A field filled to its last byte has none, and then the whole text
  // is returned, as with the four flags at offset 196.
  return text.substr(0, text.find('\0'));
}

Bytes Saved(HNImage image) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(IHeadSaveImageToMemory(image, &buffer.block, &size), N_OK);
  // Copies the bytes out while the block returned by the codec is still held.
  return codectest::BytesOf(buffer.block, size);
}

TEST(IHeadWriter, WritesEightBitGrayRowsBehindTheHeader) {
  Owned rgb;
  // The resolution of 499.5 shows that the density is rounded to a whole number, and the RGB
  // format that the writer converts to gray.
  ASSERT_EQ(NImageCreate(NPF_RGB24, 7, 3, 0, 499.5f, 499.5f, rgb.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(rgb), 0x3C);
  const Bytes file = Saved(rgb.get());
  // The seven-pixel rows follow each other without padding: 296 + 21 = 317 bytes.
  ASSERT_EQ(file.size(), 296u + 7 * 3);
  EXPECT_EQ(FieldText(file, 0, 8), "288");
  EXPECT_EQ(FieldText(file, 114, 8), "7");
  EXPECT_EQ(FieldText(file, 122, 8), "3");
  EXPECT_EQ(FieldText(file, 130, 8), "8");
  EXPECT_EQ(FieldText(file, 138, 8), "500");
  EXPECT_EQ(FieldText(file, 146, 8), "0");
  EXPECT_EQ(FieldText(file, 162, 8), "8");
  EXPECT_EQ(FieldText(file, 154, 8), "0");
  EXPECT_EQ(FieldText(file, 170, 8), "8");
  EXPECT_EQ(FieldText(file, 178, 2), "00");
  EXPECT_EQ(FieldText(file, 180, 8), "0");
  EXPECT_EQ(FieldText(file, 188, 8), "255");
  EXPECT_EQ(FieldText(file, 196, 4), "0000");
  // Bytes 8 to 113 and 200 to 295 belong to header fields the writer leaves empty; they must be
  // zero and not leftover memory.
  EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 114), Bytes(106, 0));
  EXPECT_EQ(Bytes(file.begin() + 200, file.begin() + 296), Bytes(96, 0));

  Owned gray;
  // The expected rows come from the library's own gray conversion, so the test does not depend on
  // particular colour weights.
  ASSERT_EQ(NImageCreateFromImage(NPF_GRAY8, 0, rgb.get(), gray.Out()), N_OK);
  Owned loaded;
  ASSERT_EQ(Load(file, loaded), N_OK);
  for (NUInt y = 0; y < 3; ++y) {
    EXPECT_EQ(codectest::RowBytes(codectest::ImageOf(loaded), y),
              codectest::RowBytes(codectest::ImageOf(gray), y));
  }
  // The rounded density comes back, not the 499.5 of the source.
  EXPECT_EQ(codectest::ImageOf(loaded).horzResolution, 500.0f);
}

TEST(IHeadWriter, ResolutionsTheHeaderCannotHold) {
  Owned image;
  // One density cannot describe 500 by 300, so this save fails.
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 2, 2, 0, 500, 300, image.Out()), N_OK);
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(IHeadSaveImageToMemory(image.get(), &buffer, &size), N_E_NOT_SUPPORTED);
  // 20000000 has eight digits, which fill the eight-byte field and leave no room for a closing
  // zero byte. The save succeeds all the same and writes a density of 0.
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 2, 2, 0, 2e7f, 2e7f, image.Out()), N_OK);
  EXPECT_EQ(FieldText(Saved(image.get()), 138, 8), "0");
}

}  // namespace
