// The TIFF reader on crafted files: each tag's rule, the checks of the
// directory as a whole, the image it describes, and the chain of
// directories.
#include <functional>

#include "NImageFile.h"
#include "NImageFormat.h"
#include "Tiff.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/ForwardStream.h"
#include "imaging/formats/tiff/LzwCodes.h"
#include "imaging/formats/tiff/TiffFileWriter.h"

namespace {

using codectest::Owned;
using imagingtest::Bytes;
using tifftest::TiffDirectoryWriter;
using tifftest::LzwCodes;
using tifftest::TiffFileWriter;
using namespace tifftest;  // field types

// Builds small TIFF files in memory, loads them, and checks the result code, the samples or the
// properties of the image. GrayFile starts from a valid directory and lets a callback change its
// tags before the file is built, so a table of Case rows can describe many files by what differs
// from the base. Tests that need other dimensions, shared strips or several directories use
// TiffFileWriter directly. Chains of directories are read through ReadPages, which turns a series
// of reads into a list of numbers to compare.
const Bytes kPixels = {1, 2, 3, 4, 5, 6, 7, 8};

NResult Load(const Bytes& file, Owned& image) {
  return TiffLoadImageFromMemory(file.data(), file.size(), image.Out());
}

// A 4 x 2 gray image in one uncompressed strip, edited.
Bytes GrayFile(const std::function<void(TiffDirectoryWriter&)>& edit,
               nbase::ByteOrder order = nbase::ByteOrder::kLittleEndian) {
  TiffFileWriter file(order);
  // The eight bytes of kPixels are exactly two rows of four 8-bit samples. An edit that changes
  // the size or the depth without changing the data therefore also changes whether the strip is
  // long enough.
  TiffDirectoryWriter& directory = file.Directory().Gray8(4, 2).Strip(kPixels);
  // Runs after the base tags are in place and before Build, so an edit can replace, remove or
  // repeat them.
  edit(directory);
  return file.Build();
}

// One row of a table: `edit` changes the base directory, `expected` is the load's result, and
// `what` names the row in a failure message.
struct Case {
  const char* what;
  std::function<void(TiffDirectoryWriter&)> edit;
  NResult expected;
};

// The error tables rest on this test: a refusal there means something only if the unedited file
// loads. Row 1 is the second half of the strip.
TEST(TiffReader, TheBaseFileReads) {
  Owned image;
  ASSERT_EQ(Load(GrayFile([](auto&) {}), image), N_OK);
  const NImage& read = codectest::ImageOf(image);
  EXPECT_EQ(read.pixelFormat, NPF_GRAY8);
  EXPECT_EQ(codectest::RowBytes(read, 1), Bytes({5, 6, 7, 8}));
}

TEST(TiffReader, DirectoriesThatBreakTheFormatGiveFormatErrors) {
  // Several rows miss a rule by one step. Eight-bit indices need 3 * 256 = 768 colour map values
  // and get 767; the strip needs 4 * 2 = 8 bytes and its count says 7; one row per strip needs two
  // offsets for height 2 and has one. Tile width 8 is refused because tile sides are multiples of
  // 16. For tags out of order, width is removed and set again under KeepOrder, so it lands behind
  // higher tags.
  const Case cases[] = {
      {"tags out of order",
       [](auto& d) { d.KeepOrder().Remove(256).Set(256, kLong, {4}); }, N_E_FORMAT},
      {"width 0", [](auto& d) { d.Set(256, kLong, {0}); }, N_E_FORMAT},
      {"height 0", [](auto& d) { d.Set(257, kShort, {0}); }, N_E_FORMAT},
      {"width of two values", [](auto& d) { d.Set(256, kLong, {4, 4}); }, N_E_FORMAT},
      {"width as a rational", [](auto& d) { d.Set(256, kRational, {4, 1}); }, N_E_FORMAT},
      {"no width", [](auto& d) { d.Remove(256); }, N_E_FORMAT},
      {"no height", [](auto& d) { d.Remove(257); }, N_E_FORMAT},
      {"no photometric interpretation", [](auto& d) { d.Remove(262); }, N_E_FORMAT},
      {"no strip offsets", [](auto& d) { d.Remove(273).Remove(279); }, N_E_FORMAT},
      {"bits per sample 0", [](auto& d) { d.Set(258, kShort, {0}); }, N_E_FORMAT},
      {"bits per sample as a rational", [](auto& d) { d.Set(258, kRational, {8, 1}); },
       N_E_FORMAT},
      {"strip offset 0", [](auto& d) { d.Set(273, kLong, {0}); }, N_E_FORMAT},
      {"samples per pixel beside the bits", [](auto& d) { d.Set(277, kShort, {3}); },
       N_E_FORMAT},
      {"rows per strip 0", [](auto& d) { d.Set(278, kLong, {0}); }, N_E_FORMAT},
      {"two byte counts for one strip", [](auto& d) { d.Set(279, kLong, {8, 8}); }, N_E_FORMAT},
      {"byte count 0", [](auto& d) { d.Set(279, kLong, {0}); }, N_E_FORMAT},
      {"byte count beside the rows", [](auto& d) { d.Set(279, kLong, {7}); }, N_E_FORMAT},
      {"a strip for each row with one offset", [](auto& d) { d.Set(278, kLong, {1}); },
       N_E_FORMAT},
      {"LZW without byte counts", [](auto& d) { d.Set(259, kShort, {5}).Remove(279); },
       N_E_FORMAT},
      {"resolution as a short", [](auto& d) { d.Set(282, kShort, {300}); }, N_E_FORMAT},
      {"tile width 8", [](auto& d) { d.Set(322, kLong, {8}).Set(323, kLong, {16}); }, N_E_FORMAT},
      {"tiles of a width only",
       [](auto& d) { d.Remove(273).Remove(279).Set(322, kLong, {16}).Blocks({kPixels}, 324, 325); },
       N_E_FORMAT},
      {"tile offsets after strip offsets", [](auto& d) { d.Set(324, kLong, {8}); }, N_E_FORMAT},
      {"tile byte counts after strip offsets", [](auto& d) { d.Set(325, kLong, {8}); },
       N_E_FORMAT},
      {"two extra samples of one", [](auto& d) { d.Set(338, kShort, {2, 2}); }, N_E_FORMAT},
      {"two sample formats of one", [](auto& d) { d.Set(339, kShort, {1, 1}); }, N_E_FORMAT},
      {"RGB of one sample", [](auto& d) { d.Set(262, kShort, {2}); }, N_E_FORMAT},
      {"palette without a colour map", [](auto& d) { d.Set(262, kShort, {3}); }, N_E_FORMAT},
      {"colour map short of entries",
       [](auto& d) { d.Set(262, kShort, {3}).Set(320, kShort, std::vector<std::uint64_t>(767)); },
       N_E_FORMAT},
      {"minimum of two values", [](auto& d) { d.Set(340, kByte, {1, 2}); }, N_E_FORMAT},
      {"minimum as a short", [](auto& d) { d.Set(340, kShort, {1}); }, N_E_FORMAT},
      {"minimum and maximum of other types",
       [](auto& d) { d.Set(340, kByte, {1}).Set(341, kSByte, {100}); }, N_E_FORMAT},
  };
  for (const Case& c : cases) {
    Owned image;
    EXPECT_EQ(Load(GrayFile(c.edit), image), c.expected) << c.what;
    // A refused file must not leave a partly decoded image with the caller.
    EXPECT_EQ(image.get(), nullptr) << c.what;
  }
}

TEST(TiffReader, FeaturesTheReaderDoesNotSupportGiveNotSupported) {
  // Makes an edit for an RGB image whose sample count follows from the list of depths. The list is
  // captured by value because the returned lambda outlives the parameter.
  const auto rgb = [](std::vector<std::uint64_t> bits) {
    return [bits](TiffDirectoryWriter& d) {
      d.Set(258, kShort, bits).Set(262, kShort, {2}).Set(277, kShort, {bits.size()});
    };
  };
  // Some of these images need more than the strip's 8 bytes: 16-bit samples would take 4 * 2 * 2 =
  // 16. The expected code is still N_E_NOT_SUPPORTED, so an unsupported feature has to be judged
  // before the byte count is.
  const Case cases[] = {
      {"JPEG compression", [](auto& d) { d.Set(259, kShort, {7}); }, N_E_NOT_SUPPORTED},
      {"deflate", [](auto& d) { d.Set(259, kShort, {8}); }, N_E_NOT_SUPPORTED},
      {"orientation 2", [](auto& d) { d.Set(274, kShort, {2}); }, N_E_NOT_SUPPORTED},
      {"fill order 3", [](auto& d) { d.Set(266, kShort, {3}); }, N_E_NOT_SUPPORTED},
      {"planar configuration 3", [](auto& d) { d.Set(284, kShort, {3}); }, N_E_NOT_SUPPORTED},
      {"3 bits", [](auto& d) { d.Set(258, kShort, {3}); }, N_E_NOT_SUPPORTED},
      {"RGB of 4 bits", rgb({4, 4, 4}), N_E_NOT_SUPPORTED},
      {"samples of unequal sizes", rgb({8, 8, 16}), N_E_NOT_SUPPORTED},
      {"signed 4 bits",
       [](auto& d) { d.Set(258, kShort, {4}).Set(339, kShort, {2}); }, N_E_NOT_SUPPORTED},
      {"floating-point 16 bits",
       [](auto& d) { d.Set(258, kShort, {16}).Set(339, kShort, {3}); }, N_E_NOT_SUPPORTED},
      {"sample format 4", [](auto& d) { d.Set(339, kShort, {4}); }, N_E_NOT_SUPPORTED},
      {"the only sample extra", [](auto& d) { d.Set(338, kShort, {2}); }, N_E_NOT_SUPPORTED},
      {"unspecified extra sample",
       [](auto& d) { d.Set(258, kShort, {8, 8}).Set(277, kShort, {2}).Set(338, kShort, {0}); },
       N_E_NOT_SUPPORTED},
      {"two extra samples",
       [](auto& d) {
         // Three samples with two extras leave one gray sample, so the counts agree and the number
         // of extras is the reason for the refusal. Two extras of a single sample would be a
         // format error.
         d.Set(258, kShort, {8, 8, 8}).Set(277, kShort, {3}).Set(338, kShort, {2, 2});
       },
       N_E_NOT_SUPPORTED},
      {"CMYK", [](auto& d) { d.Set(262, kShort, {5}); }, N_E_NOT_SUPPORTED},
      {"horizontal predictor on 4 bits",
       [](auto& d) { d.Set(258, kShort, {4}).Set(317, kShort, {2}); }, N_E_NOT_SUPPORTED},
      {"floating-point predictor on integers", [](auto& d) { d.Set(317, kShort, {3}); },
       N_E_NOT_SUPPORTED},
      {"predictor 4", [](auto& d) { d.Set(317, kShort, {4}); }, N_E_NOT_SUPPORTED},
      // 3 x 2^32 colour map entries could never be there.
      {"palette of 32-bit indices",
       [](auto& d) { d.Set(258, kShort, {32}).Set(262, kShort, {3}).Set(320, kShort, {0, 0, 0}); },
       N_E_NOT_SUPPORTED},
      {"colour map as text",
       [](auto& d) {
         // One-bit indices need 3 * 2 = 6 values and get six, which leaves the text type as the
         // thing refused.
         d.Set(258, kShort, {1}).Set(262, kShort, {3}).Set(320, kAscii, {1, 2, 3, 4, 5, 6});
       },
       N_E_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    Owned image;
    EXPECT_EQ(Load(GrayFile(c.edit), image), c.expected) << c.what;
  }
}

TEST(TiffReader, DataPastTheEndOfTheFileEndsTheStream) {
  // In the second row three shorts take 6 bytes, more than an entry's 4-byte value field, so the
  // field is an offset: 00 10 00 00 is 0x1000 = 4096 in little-endian order, beyond this small
  // file. In the third, 400000 * 2 one-byte samples need 800000 bytes, and without a byte count
  // the length has to come from the rows.
  const Case cases[] = {
      {"strip past the end", [](auto& d) { d.Set(273, kLong, {5000}); }, N_E_END_OF_STREAM},
      {"values past the end",
       [](auto& d) { d.SetRaw(258, kShort, 3, {0x00, 0x10, 0x00, 0x00}); }, N_E_END_OF_STREAM},
      {"uncompressed rows without a count past the end",
       [](auto& d) { d.Set(256, kLong, {400000}).Remove(279); }, N_E_END_OF_STREAM},
  };
  for (const Case& c : cases) {
    Owned image;
    EXPECT_EQ(Load(GrayFile(c.edit), image), c.expected) << c.what;
  }
  const Bytes file = GrayFile([](auto&) {});
  // The cuts fall inside the byte-order mark, inside the 8-byte header and after the header. The
  // shorter length is passed to the loader while the buffer stays whole.
  for (const std::size_t length : {std::size_t{1}, std::size_t{5}, std::size_t{20}}) {
    Owned image;
    EXPECT_EQ(TiffLoadImageFromMemory(file.data(), length, image.Out()), N_E_END_OF_STREAM)
        << length;
  }
}

TEST(TiffReader, HeadersOtherThanTiffAreFormatErrors) {
  Bytes file = GrayFile([](auto&) {});
  Owned image;
  // Gives the mark "IM", which is neither "II" nor "MM".
  file[1] = 'M';
  EXPECT_EQ(Load(file, image), N_E_FORMAT);
  // Restores the mark so that the next load fails on the version alone: 43 where a little-endian
  // TIFF has 42 in byte 2.
  file[1] = 'I';
  file[2] = 43;
  EXPECT_EQ(Load(file, image), N_E_FORMAT);
}

// Images whose size the file's bytes cannot code are refused before they
// are allocated.
TEST(TiffReader, SizesTheDataCannotCodeAreFormatErrors) {
  // Eight LZW bytes code at most 8 * 2560 = 20480 samples. PackBits turns two bytes into at most
  // 128, so eight give 512, far from 1000 * 1000. In the tile row the image stays 4 x 2 and the
  // tile alone is huge; 0x7FFFFFF0 is a multiple of 16, so the width passes the rule for tile
  // sides.
  const Case cases[] = {
      {"LZW strip of 8 bytes for 10^10 pixels",
       [](auto& d) { d.Set(256, kLong, {100000}).Set(257, kLong, {100000}).Set(259, kShort, {5}); },
       N_E_FORMAT},
      {"PackBits strip of 8 bytes for a megapixel",
       [](auto& d) { d.Set(256, kLong, {1000}).Set(257, kLong, {1000}).Set(259, kShort, {32773}); },
       N_E_FORMAT},
      {"tiles wider than the data can fill",
       [](auto& d) {
         // The strip tags must go first, since strips and tiles in one directory are a format
         // error by themselves and would hide the size check.
         d.Remove(273)
             .Remove(279)
             .Set(259, kShort, {5})
             .Set(322, kLong, {0x7FFFFFF0})
             .Set(323, kLong, {16})
             .Blocks({kPixels}, 324, 325);
       },
       N_E_FORMAT},
  };
  for (const Case& c : cases) {
    Owned image;
    EXPECT_EQ(Load(GrayFile(c.edit), image), c.expected) << c.what;
  }
}

// Strips may name the same bytes: each decodes them.
TEST(TiffReader, StripsThatShareTheirBytesEachDecodeThem) {
  LzwCodes codes;
  // The stream is complete in itself, from a Clear code through four literals to the end code, so
  // it can be decoded again from its start for another strip.
  codes.Put(LzwCodes::kClear);
  for (const NByte value : {10, 20, 30, 40}) codes.Put(value);
  codes.Put(LzwCodes::kEnd, 262);
  TiffFileWriter file;
  // One row per strip and height 3 make three strips, all naming the one block. A decoder that
  // carried its position or its code table from strip to strip would get later rows wrong.
  file.Directory().Gray8(4, 3).Set(259, kShort, {5}).Set(278, kLong, {1}).SharedStrips(
      codes.Finish(), 3);
  Owned image;
  ASSERT_EQ(Load(file.Build(), image), N_OK);
  for (NUInt row = 0; row < 3; ++row) {
    EXPECT_EQ(codectest::RowBytes(codectest::ImageOf(image), row), Bytes({10, 20, 30, 40}));
  }
}

// Bytes read from the file for a 1 x rows image of one-row strips that all
// name the same block of 4 bytes per row that code nothing: LZW Clear codes
// or PackBits no-ops.
std::uint64_t BytesReadForSharedStrips(NUInt compression, NUInt rows) {
  Bytes block;
  if (compression == 5) {
    LzwCodes codes;
    // Four bytes per row are 32 bits, and a Clear code takes 9 bits here. For 1600 rows that makes
    // 51200 / 9 = 5688 codes, or 6399 bytes, close to the 6400 of the PackBits block.
    for (NUInt i = 0; i < rows * 32 / 9; ++i) codes.Put(LzwCodes::kClear);
    block = codes.Finish();
  } else {
    // 0x80 is -128 as a signed byte, the PackBits count that stands for no operation.
    block.assign(std::size_t{rows} * 4, 0x80);
  }
  TiffFileWriter file;
  file.Directory().Gray8(1, rows).Set(259, kShort, {compression}).Set(278, kLong, {1})
      .SharedStrips(std::move(block), rows);
  const Bytes bytes = file.Build();
  // The stream adds to this variable as it is read, so it is declared first and outlives the
  // stream.
  std::uint64_t read = 0;
  Owned stream(formatstest::CreateReadCountingStream(bytes, read));
  Owned image;
  // The load must succeed although the strips give no samples for their rows; a failure would stop
  // the reading early and make the count meaningless.
  EXPECT_EQ(TiffLoadImageFromStream(stream.get(), image.Out()), N_OK);
  return read;
}

// What the strips' byte counts add up to grows with the square of the
// file; what the reader reads and decodes grows with the file: four times
// the rows, about four times the bytes.
TEST(TiffReader, StripsThatShareTheirBytesCostInProportionToTheFile) {
  for (const NUInt compression : {5u, 32773u}) {
    const std::uint64_t small = BytesReadForSharedStrips(compression, 1600);
    const std::uint64_t large = BytesReadForSharedStrips(compression, 6400);
    // Growth in line with the file gives a factor of 4, and the limit of 4.5 leaves room for fixed
    // costs. Growth with the square would give 16.
    EXPECT_LE(large, small * 9 / 2) << compression;
    // A 6400-row file holds about 77 KB: 51 KB of strip entries and the block.
    EXPECT_LT(large, std::uint64_t{1} << 20) << compression;
  }
}

// Append adds a second width entry beside the first, where Set would replace it. The repeat is
// neither an ordering error nor an override.
TEST(TiffReader, ARepeatedTagKeepsItsFirstValue) {
  Owned image;
  ASSERT_EQ(Load(GrayFile([](auto& d) { d.Append(256, kLong, {2}); }), image), N_OK);
  EXPECT_EQ(codectest::ImageOf(image).width, 4u);
}

// Height 2 at 1000 rows per strip is one partly filled strip, so the single offset is enough and
// the strip's length follows the real rows.
TEST(TiffReader, RowsPerStripBeyondTheHeightIsOneStrip) {
  Owned image;
  ASSERT_EQ(Load(GrayFile([](auto& d) { d.Set(278, kLong, {1000}); }), image), N_OK);
  EXPECT_EQ(codectest::RowBytes(codectest::ImageOf(image), 1), Bytes({5, 6, 7, 8}));
}

TEST(TiffReader, ExtraSamplesChooseTheAlphaChannel) {
  struct AlphaCase {
    const char* what;
    std::vector<std::uint64_t> extraSamples;
    NPixelFormat expected;
  };
  const AlphaCase cases[] = {
      {"no ExtraSamples", {}, NPF_RGB32_PREMULTIPLIED},
      {"associated alpha", {1}, NPF_RGB32_PREMULTIPLIED},
      {"unassociated alpha", {2}, NPF_RGB32_ALPHA},
  };
  for (const AlphaCase& c : cases) {
    TiffFileWriter file;
    // One pixel of four 8-bit samples is 4 bytes, so two rows use up the eight bytes of kPixels.
    TiffDirectoryWriter& d = file.Directory().Gray8(1, 2).Strip(kPixels);
    d.Set(258, kShort, {8, 8, 8, 8}).Set(262, kShort, {2}).Set(277, kShort, {4});
    // The empty list means that the tag is absent, not that it is written without values.
    if (!c.extraSamples.empty()) d.Set(338, kShort, c.extraSamples);
    Owned image;
    ASSERT_EQ(Load(file.Build(), image), N_OK) << c.what;
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, c.expected) << c.what;
  }
}

TEST(TiffReader, SampleValueFieldsSetTheRange) {
  struct RangeCase {
    const char* what;
    std::function<void(TiffDirectoryWriter&)> edit;
    NByte minimum;
    NByte maximum;
  };
  // A missing minimum falls back to 0. With white as zero the two fields change places, so 16 and
  // 235 in the file become minimum 235 and maximum 16.
  const RangeCase cases[] = {
      {"only a maximum", [](auto& d) { d.Set(341, kByte, {200}); }, 0, 200},
      {"both", [](auto& d) { d.Set(340, kByte, {16}).Set(341, kByte, {235}); }, 16, 235},
      {"both, white is zero",
       [](auto& d) { d.Set(262, kShort, {0}).Set(340, kByte, {16}).Set(341, kByte, {235}); }, 235,
       16},
  };
  for (const RangeCase& c : cases) {
    Owned image;
    ASSERT_EQ(Load(GrayFile(c.edit), image), N_OK) << c.what;
    NByte minimum = 0;
    NByte maximum = 0;
    ASSERT_EQ(NImageGetMinValue(image.get(), &minimum), N_OK);
    ASSERT_EQ(NImageGetMaxValue(image.get(), &maximum), N_OK);
    EXPECT_EQ(minimum, c.minimum) << c.what;
    EXPECT_EQ(maximum, c.maximum) << c.what;
  }
}

// Eight one-bit pixels fill one byte, and one-bit indices need two entries of three values. The
// map lists reds 10, 20, greens 30, 40 and blues 50, 60, so entry 0 becomes 10, 30, 50. The
// indices stay packed, which is why the row is still 0xA5.
TEST(TiffReader, AByteColourMapGivesEightBitEntries) {
  TiffFileWriter file;
  file.Directory()
      .Gray8(8, 1)
      .Set(258, kShort, {1})
      .Set(262, kShort, {3})
      .Set(320, kByte, {10, 20, 30, 40, 50, 60})
      .Strip({0xA5});
  Owned image;
  ASSERT_EQ(Load(file.Build(), image), N_OK);
  const NImage& read = codectest::ImageOf(image);
  EXPECT_EQ(read.pixelFormat, NPF_INDEXED1);
  ASSERT_EQ(read.paletteLength, 2u);
  // Entries are read as bytes here because the map's field type is BYTE; SHORT maps give 16-bit
  // entries.
  const auto* palette = static_cast<const NByte*>(read.palette);
  EXPECT_EQ(Bytes(palette, palette + 6), Bytes({10, 30, 50, 20, 40, 60}));
  EXPECT_EQ(codectest::RowBytes(read, 0), Bytes({0xA5}));
}

TEST(TiffReader, ResolutionsFollowTheUnit) {
  struct ResolutionCase {
    const char* what;
    std::uint64_t unit;
    std::uint64_t numerator;
    std::uint64_t denominator;
    float expected;
  };
  // 600 / 2 is 300 per inch, and 100 per centimetre is 100 * 2.54 = 254 per inch. Without a unit,
  // or with denominator 0, the resolution is 0 and the image still loads.
  const ResolutionCase cases[] = {
      {"inches", 2, 600, 2, 300.0f},
      {"centimetres", 3, 100, 1, 254.0f},
      {"no unit", 1, 300, 1, 0.0f},
      {"denominator 0", 2, 300, 0, 0.0f},
  };
  for (const ResolutionCase& c : cases) {
    Owned image;
    ASSERT_EQ(Load(GrayFile([&c](auto& d) {
                d.Set(282, kRational, {c.numerator, c.denominator})
                    .Set(283, kRational, {c.numerator, c.denominator})
                    .Set(296, kShort, {c.unit});
              }),
                   image),
              N_OK);
    EXPECT_FLOAT_EQ(codectest::ImageOf(image).horzResolution, c.expected) << c.what;
    EXPECT_FLOAT_EQ(codectest::ImageOf(image).vertResolution, c.expected) << c.what;
  }
}

// Reads every image of the file through an image file, up to a limit.
std::vector<NResult> ReadPages(const Bytes& bytes, std::size_t reads) {
  HNImageFormat format = nullptr;
  EXPECT_EQ(NImageFormatGetTiff(&format), N_OK);
  Owned file;
  EXPECT_EQ(NImageFormatOpenFileFromMemory(format, bytes.data(), bytes.size(), file.Out()), N_OK);
  std::vector<NResult> results;
  // The fixed number of reads ends the loop even if a chain of directories were followed round and
  // round. Reading goes on after failures and after the end, so callers can check what later calls
  // give.
  for (std::size_t i = 0; i < reads; ++i) {
    Owned image;
    const NResult result = NImageFileReadImage(file.get(), image.Out());
    // 1 for an image, 0 for the end, the code for a failure.
    results.push_back(result == N_OK ? (image.get() != nullptr ? 1 : 0) : result);
  }
  return results;
}

// An image must be codable in its own strips' bytes, and the images of a
// file together in the file's: of a chain of directories that each claim
// about what the whole file could code, none is read when its strip holds
// 3 bytes, and only the first when its strip names the whole file after
// the header.
TEST(TiffReader, ImagesMustBeCodableInTheirOwnBytesAndTogetherInTheFile) {
  constexpr int kDirectories = 20;
  // The strips have no data of their own: offset 8 is the first byte behind the header, so they
  // name the file's own bytes, of which stripBytes are counted.
  const auto build = [](NUInt height, NUInt stripBytes) {
    TiffFileWriter file;
    for (int i = 0; i < kDirectories; ++i) {
      file.Directory().Gray8(1000, height).Set(259, kShort, {5}).Set(273, kLong, {8}).Set(
          279, kLong, {stripBytes});
    }
    return file.Build();
  };
  // LZW codes at most 2560 bytes in one; six tenths of what the file codes.
  const std::size_t length = build(1, 3).size();
  // A directory claims 0.6 of what the file could code, divided by the width of 1000 to get rows.
  // One fits, but two would need 1.2 times the file.
  const auto height = static_cast<NUInt>(length * 2560 * 6 / 10 / 1000);
  // There is one read more than there are directories, and the last one reports the end.
  std::vector<NResult> expected(kDirectories + 1, N_E_FORMAT);
  expected.back() = 0;
  // Three bytes code at most 3 * 2560 = 7680 samples, fewer than eight rows of 1000, so even the
  // first image is refused.
  EXPECT_EQ(ReadPages(build(height, 3), kDirectories + 1), expected);
  expected.front() = 1;
  // The strip now covers the file behind the 8-byte header, so the first image passes its own
  // check. The later ones fail because the first has already used most of the file's share.
  EXPECT_EQ(ReadPages(build(height, static_cast<NUInt>(length - 8)), kDirectories + 1), expected);
}

// Coming back to a directory already read counts as the end, not as an error, and further reads
// keep giving the end. The second file is the shortest such chain, a directory that links to
// itself.
TEST(TiffReader, AChainThatComesBackEnds) {
  TiffFileWriter file;
  file.Directory().Gray8(4, 2).Strip(kPixels);
  file.Directory().Gray8(4, 2).Strip(kPixels);
  file.LinkLastTo(0);
  EXPECT_EQ(ReadPages(file.Build(), 4), std::vector<NResult>({1, 1, 0, 0}));

  TiffFileWriter self;
  self.Directory().Gray8(4, 2).Strip(kPixels);
  self.LinkLastTo(0);
  EXPECT_EQ(ReadPages(self.Build(), 3), std::vector<NResult>({1, 0, 0}));
}

// Orientation 2 stops the image but not the walk: the entries are readable, so the link to the
// next directory can still be followed.
TEST(TiffReader, AFailedImageLeadsOnToTheNextDirectory) {
  TiffFileWriter file;
  file.Directory().Gray8(4, 2).Set(274, kShort, {2}).Strip(kPixels);
  file.Directory().Gray8(4, 2).Strip(kPixels);
  EXPECT_EQ(ReadPages(file.Build(), 3), std::vector<NResult>({N_E_NOT_SUPPORTED, 1, 0}));
}

// Here the entries themselves are out of order, so the next read gives the end although a valid
// directory follows. This differs from an image that is merely unsupported.
TEST(TiffReader, EntriesThatFailEndTheChain) {
  TiffFileWriter file;
  file.Directory().Gray8(4, 2).Strip(kPixels).KeepOrder().Remove(256).Set(256, kLong, {4});
  file.Directory().Gray8(4, 2).Strip(kPixels);
  EXPECT_EQ(ReadPages(file.Build(), 2), std::vector<NResult>({N_E_FORMAT, 0}));
}

TEST(TiffReader, BigEndianFilesReadTheirFields) {
  Owned image;
  // Doubling the depth and halving the width keeps the strip at 2 * 2 * 2 = 8 bytes. The expected
  // row has the low byte first, the order of a little-endian machine.
  ASSERT_EQ(Load(GrayFile([](auto& d) { d.Set(258, kShort, {16}).Set(256, kShort, {2}); },
                          nbase::ByteOrder::kBigEndian),
                 image),
            N_OK);
  const NImage& read = codectest::ImageOf(image);
  EXPECT_EQ(read.pixelFormat, 0x401001u);
  // Samples 0x0102, 0x0304, ... stored most significant byte first.
  EXPECT_EQ(codectest::RowBytes(read, 0), Bytes({2, 1, 4, 3}));
}

}  // namespace
