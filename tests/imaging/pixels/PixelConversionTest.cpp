/*
 * Tests conversion of pixel rows between formats: which path a conversion picks (row copy, fast
 * converter, palette or general arithmetic), what it writes and what it refuses. A test describes
 * destination and source as two Side values over its own buffers, and Create turns them into a
 * conversion record. NPixelConversionRun then converts one row and moves the plane pointers on by
 * the strides. Bad arguments are reported as negative codes at creation, but a run can still fail
 * later. The record points into the test's buffers, so these must outlive the last run. ConvertRow
 * wraps the whole sequence for a single row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/PixelConversion.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagingtest::Bytes;
using imagingtest::BytesOf;

// One unsigned 16-bit gray channel. An 8-bit level v widens to 257 * v here, because 65535 / 255 =
// 257.
constexpr NPixelFormat kGray16 = 0x00401001;
// Gray followed by alpha, two bytes a pixel, the gray already multiplied by its alpha.
constexpr NPixelFormat kGrayPremultiplied8 = 0x00302201;

// Frees the record through the library's own function. Holding it in a unique_ptr matters because
// a failed ASSERT returns from the test at once, and the record must still be released then.
struct ConversionDeleter {
  void operator()(NPixelConversion* conversion) const { NPixelConversionFree(conversion); }
};
using Conversion = std::unique_ptr<NPixelConversion, ConversionDeleter>;

// One side of a conversion over test-owned rows.
struct Side {
  // Fixes how the samples below are read, and how many plane pointers are needed.
  NPixelFormat format;
  // One pointer per plane: one for interleaved formats, one per channel for planar ones. Tests
  // often pass a temporary Side, so this vector may be gone before the first run; only the rows it
  // points to have to stay.
  std::vector<void*> planes;
  // Bytes from one row to the next. Negative walks upwards, and zero stays on the same row.
  NLong stride = 0;
  const void* palette = nullptr;
  // Counted in entries, not bytes.
  NUInt paletteLength = 0;
  // The range that maps to 0..1, given as raw samples of the format, one per channel. NULL selects
  // the default range, such as 0..255 for 8-bit samples.
  const void* min = nullptr;
  const void* max = nullptr;
};

// Keeps the record and the result code together: on failure the conversion is left empty, so tests
// can check both.
NResult Create(const Side& dst, const Side& src, NUInt width, NBool matchPalette,
               Conversion& conversion) {
  NPixelConversion* created = nullptr;
  const NResult result = NPixelConversionCreate(
      dst.format, dst.min, dst.max, dst.palette, dst.paletteLength, dst.planes.data(), dst.stride,
      src.format, src.min, src.max, src.palette, src.paletteLength, src.planes.data(),
      src.stride, width, matchPalette, &created);
  // Done whatever the result is. It frees the record of an earlier call, which lets one Conversion
  // serve several set-ups in a test, and stores NULL when creation failed.
  conversion.reset(created);
  return result;
}

// Converts one row between interleaved buffers; returns the destination.
Bytes ConvertRow(NPixelFormat dstFormat, std::size_t dstBytes, NPixelFormat srcFormat, Bytes src,
                 NUInt width, const Bytes& srcPalette = {}, const Bytes& dstPalette = {},
                 NBool matchPalette = NFalse) {
  // The 0xEE fill makes bytes that the conversion did not write stand out in the result. The
  // source is taken by value because the planes hold non-const pointers and the caller may pass a
  // temporary.
  Bytes dst(dstBytes, 0xEE);
  Side dstSide{dstFormat, {dst.data()}};
  dstSide.palette = dstPalette.empty() ? nullptr : dstPalette.data();
  // The division by three means that palettes passed to this helper must have three-byte entries.
  // Alpha palettes, with four bytes each, need a Side of their own.
  dstSide.paletteLength = static_cast<NUInt>(dstPalette.size() / 3);
  Side srcSide{srcFormat, {src.data()}};
  srcSide.palette = srcPalette.empty() ? nullptr : srcPalette.data();
  srcSide.paletteLength = static_cast<NUInt>(srcPalette.size() / 3);
  Conversion conversion;
  // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void. That is why
  // the record is tested again before the run.
  EXPECT_EQ(Create(dstSide, srcSide, width, matchPalette, conversion), 0);
  if (conversion) {
    EXPECT_EQ(NPixelConversionRun(conversion.get()), 0);
  }
  return dst;
}

TEST(PixelConversion, RgbFramesTakeTheFastConverterRowByRow) {
  // Two rows of three pixels with a padded stride of 12 bytes.
  Bytes src = {10, 20, 30, 255, 255, 255, 0, 0, 1, 0xEE, 0xEE, 0xEE,
               255, 0, 0, 0, 255, 0, 0, 0, 255, 0xEE, 0xEE, 0xEE};
  Bytes dst(8, 0xEE);
  Conversion conversion;
  ASSERT_EQ(Create({NPF_GRAY8, {dst.data()}, 4}, {NPF_RGB24, {src.data()}, 12}, 3, NFalse,
                   conversion),
            0);
  // The tests read the record's fields directly, as the chosen path cannot be told from the output
  // alone.
  EXPECT_EQ(conversion->fastConverter, &NPixelConvertRgb24ToGray8);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  // The second run handles the second row, 12 source bytes and 4 destination bytes further on.
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  // The weights are 299, 587 and 114 thousandths, rounded: (10, 20, 30) gives 18.15, so 18, and
  // pure green gives 149.685, so 150. Blue 1 gives 0.114, so 0. The 0xEE at the end of each row
  // shows that the padding is not written.
  EXPECT_EQ(dst, (Bytes{18, 255, 0, 0xEE, 76, 150, 29, 0xEE}));
}

// Planar rows use the same converter function as interleaved ones. The samples of a channel then
// lie next to each other instead of three bytes apart, and the gray values must not change.
TEST(PixelConversion, PlanarRgbTakesTheFastConverterWithStepOne) {
  Bytes red = {10, 255}, green = {20, 0}, blue = {30, 0};
  Bytes gray(2);
  Conversion conversion;
  ASSERT_EQ(Create({NPF_GRAY8, {gray.data()}},
                   {NPF_PLANAR_RGB24, {red.data(), green.data(), blue.data()}}, 2, NFalse,
                   conversion),
            0);
  EXPECT_EQ(conversion->fastConverter, &NPixelConvertRgb24ToGray8);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(gray, (Bytes{18, 76}));
}

TEST(PixelConversion, LayoutChangesAreCopies) {
  Bytes interleaved = {1, 2, 3, 4, 5, 6};
  Bytes red(2), green(2), blue(2);
  Conversion conversion;
  ASSERT_EQ(Create({NPF_PLANAR_RGB24, {red.data(), green.data(), blue.data()}},
                   {NPF_RGB24, {interleaved.data()}}, 2, NFalse, conversion),
            0);
  // Only the position of the samples changes, so no sample needs to be normalised and packed
  // again.
  EXPECT_TRUE(conversion->copyRows);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(red, (Bytes{1, 4}));
  EXPECT_EQ(green, (Bytes{2, 5}));
  EXPECT_EQ(blue, (Bytes{3, 6}));

  // And back, with 16-bit samples.
  const Bytes planes[3] = {BytesOf<std::uint16_t>({1, 4}), BytesOf<std::uint16_t>({2, 5}),
                           BytesOf<std::uint16_t>({3, 6})};
  Bytes rgb48(12);
  // Storing the new record frees the first one. The const_cast is needed because Side keeps void
  // pointers for both directions; the source planes are only read.
  ASSERT_EQ(Create({NPF_RGB48, {rgb48.data()}},
                   {NPF_RGB48 | 0x10000000u,
                    {const_cast<NByte*>(planes[0].data()), const_cast<NByte*>(planes[1].data()),
                     const_cast<NByte*>(planes[2].data())}},
                   2, NFalse, conversion),
            0);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(rgb48, BytesOf<std::uint16_t>({1, 2, 3, 4, 5, 6}));
}

TEST(PixelConversion, SameFormatWithAnotherRangeIsNotACopy) {
  const Bytes max = {200};
  Bytes src = {100};
  Bytes dst(1);
  Side srcSide{NPF_GRAY8, {src.data()}};
  // With a source range of 0..200 the samples need rescaling. Equal format words are therefore not
  // enough for a copy, and the fast converter is ruled out as well.
  srcSide.max = max.data();
  Conversion conversion;
  ASSERT_EQ(Create({NPF_GRAY8, {dst.data()}}, srcSide, 1, NFalse, conversion), 0);
  EXPECT_FALSE(conversion->copyRows);
  EXPECT_EQ(conversion->fastConverter, nullptr);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(dst, (Bytes{128}));  // 100 / 200 * 255 = 127.5, rounded up
}

TEST(PixelConversion, LayoutChangesMoveEverySampleOfEveryChannelCountAndSize) {
  // Formats of two, three and four channels of one and two bytes, over a
  // row longer than any vector block and of odd length.
  constexpr NUInt kWidth = 37;
  constexpr NPixelFormat kInterleaved[] = {0x00302101, NPF_RGB24, NPF_RGB32_ALPHA, NPF_RGB48,
                                           NPF_RGB64_ALPHA};
  for (const NPixelFormat interleavedFormat : kInterleaved) {
    SCOPED_TRACE(interleavedFormat);
    const auto fields = nraster::PixelFormatFields::Of(interleavedFormat);
    // Taking the channel count and sample size from the word lets one loop check five layouts,
    // from 2 to 8 bytes a pixel.
    const NUInt channels = fields.channelCount;
    const NUInt sampleSize = fields.SampleSize();
    Bytes interleaved(std::size_t{kWidth} * channels * sampleSize);
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
      // 131 is odd, so the pattern repeats only after 256 bytes. Samples taken from the wrong
      // pixel or channel nearby therefore show up as different values.
      interleaved[i] = static_cast<NByte>(i * 131 + 7);
    }
    // One byte more than the row needs in each plane. It must still be 0xEE afterwards, which
    // catches a block write running past the end of a row.
    std::vector<Bytes> planes(channels, Bytes(std::size_t{kWidth} * sampleSize + 1, 0xEE));
    std::vector<void*> planePointers;
    for (Bytes& plane : planes) planePointers.push_back(plane.data());
    const NPixelFormat planarFormat = interleavedFormat | nraster::kPlanarBit;

    Conversion conversion;
    ASSERT_EQ(Create({planarFormat, planePointers}, {interleavedFormat, {interleaved.data()}},
                     kWidth, NFalse, conversion),
              0);
    ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
    for (NUInt c = 0; c < channels; ++c) {
      for (std::size_t x = 0; x < kWidth; ++x) {
        for (NUInt b = 0; b < sampleSize; ++b) {
          // Sample x of channel c starts at (x * channels + c) * sampleSize in the interleaved row
          // and at x * sampleSize in its plane. For 16-bit RGB, pixel 2 of channel 1 is at byte 14
          // and at byte 4. Comparing byte by byte also catches swapped bytes within a sample.
          ASSERT_EQ(planes[c][x * sampleSize + b],
                    interleaved[(x * channels + c) * sampleSize + b]);
        }
      }
      EXPECT_EQ(planes[c].back(), 0xEE);
    }

    // The way back starts from the planes just checked, so a fault found here belongs to the
    // interleaving direction. The guard byte is removed before the whole buffers are compared.
    Bytes back(interleaved.size() + 1, 0xEE);
    ASSERT_EQ(Create({interleavedFormat, {back.data()}}, {planarFormat, planePointers}, kWidth,
                     NFalse, conversion),
              0);
    ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
    EXPECT_EQ(back.back(), 0xEE);
    back.pop_back();
    EXPECT_EQ(back, interleaved);
  }
}

TEST(PixelConversion, NegativeStrideWalksBottomUp) {
  Bytes src = {1, 2, 3, 4, 5, 6};  // three rows of two gray pixels
  Bytes dst(12);
  Conversion conversion;
  // The source starts at its last row, {5, 6}, and each run steps back two bytes, to {3, 4} and
  // then {1, 2}. The destination moves down four bytes a row, which is two 16-bit pixels.
  ASSERT_EQ(Create({kGray16, {dst.data()}, 4}, {NPF_GRAY8, {&src[4]}, -2},
                   2, NFalse, conversion),
            0);
  for (int row = 0; row < 3; ++row) ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(dst, BytesOf<std::uint16_t>({5 * 257, 6 * 257, 3 * 257, 4 * 257, 257, 2 * 257}));
}

TEST(PixelConversion, StrideZeroConvertsTheSameRowsAgain) {
  Bytes src = {1, 2, 3};  // three rows of one pixel
  Bytes dst(1);
  Conversion conversion;
  ASSERT_EQ(Create({NPF_GRAY8, {dst.data()}, 0}, {NPF_GRAY8, {src.data()}, 1}, 1, NFalse,
                   conversion),
            0);
  for (int row = 0; row < 3; ++row) ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  // The three runs read 1, 2 and 3 but write to the same byte, so the last row remains and the
  // destination pointer has not moved.
  EXPECT_EQ(dst, (Bytes{3}));
  EXPECT_EQ(conversion->dst.planes[0], dst.data());
}

TEST(PixelConversion, StridesShorterThanARowAreRefused) {
  Bytes row(16);
  Conversion conversion;
  // A row of five RGB pixels takes 15 bytes, so 14 is one short in either direction. The check
  // looks at the size of the stride and not at its sign, which is why -15 is accepted below. Zero
  // is not in the list because it is a permitted stride.
  for (NLong stride : {1, 14, -1, -14}) {
    EXPECT_EQ(Create({NPF_RGB24, {row.data()}, stride}, {NPF_RGB24, {row.data()}}, 5, NFalse,
                     conversion),
              -10)
        << stride;
    EXPECT_EQ(conversion, nullptr);
  }
  EXPECT_EQ(Create({NPF_RGB24, {row.data()}, -15}, {NPF_RGB24, {row.data()}, 15}, 5, NFalse,
                   conversion),
            0);
}

TEST(PixelConversion, GrayLevelsAreIndicesUnlessPalettesAreMatched) {
  const Bytes gray = {0, 7, 200};
  EXPECT_EQ(ConvertRow(NPF_INDEXED8, 3, NPF_GRAY8, gray, 3), gray);

  const Bytes palette = {0, 0, 0, 200, 200, 200, 255, 255, 255};
  // With matching, each gray level looks for the nearest entry: 7 is closer to entry 0 (black)
  // than to entry 1 (200), and 200 is entry 1 itself.
  EXPECT_EQ(ConvertRow(NPF_INDEXED8, 3, NPF_GRAY8, gray, 3, {}, palette, NTrue), (Bytes{0, 0, 1}));

  Bytes dst(3);
  Bytes src = gray;
  Conversion conversion;
  // Matching has nothing to search without a destination palette, so creation fails. Without
  // matching, the same call needs no palette.
  EXPECT_EQ(Create({NPF_INDEXED8, {dst.data()}}, {NPF_GRAY8, {src.data()}}, 3, NTrue, conversion),
            -11);
  EXPECT_LAST_ERROR(-11, u"dstPalette is NULL", u"dstPalette");
}

TEST(PixelConversion, GrayToIndicesRoundsHalfUp) {
  // 16-bit gray in 0..2: the value 1 is 0.5, which is index 7.5 + 0.5 = 8.
  const Bytes max = BytesOf<std::uint16_t>({2});
  Bytes src = BytesOf<std::uint16_t>({1, 2, 0});
  Bytes dst(2, 0xEE);
  Side srcSide{kGray16, {src.data()}};
  srcSide.max = max.data();
  Conversion conversion;
  ASSERT_EQ(Create({NPF_INDEXED4, {dst.data()}}, srcSide, 3, NFalse, conversion), 0);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  // The first pixel goes into the high four bits: 8 and 15 make 0x8F. The third pixel fills only
  // half of its byte, and the unused low half is written as 0.
  EXPECT_EQ(dst, (Bytes{0x8F, 0x00}));
}

TEST(PixelConversion, GrayAboveOneTakesTheLastIndex) {
  // Premultiplied gray 200 under alpha 100 becomes 2.0 when the destination's
  // entries hold straight alpha; its index must not spill into the next pixel.
  Bytes src = {200, 100, 0, 255, 255, 255};
  Bytes dst(2, 0xEE);
  Conversion conversion;
  ASSERT_EQ(Create({NPF_INDEXED4_ALPHA, {dst.data()}}, {kGrayPremultiplied8, {src.data()}}, 3,
                   NFalse, conversion),
            0);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  // The gray values are 2.0, 0 and 1.0, giving the indices 15, 0 and 15. An unlimited first index
  // would be 30, which needs five bits.
  EXPECT_EQ(dst, (Bytes{0xF0, 0xF0}));
}

// Converting NaN to an integer is undefined in C++, so the index has to be settled before the
// cast.
TEST(PixelConversion, NaNGrayTakesIndexZero) {
  // An infinite minimum makes every normalised value NaN.
  const Bytes min = BytesOf<float>({-std::numeric_limits<float>::infinity()});
  Bytes src = BytesOf<float>({0.5f, 1.0f});
  Bytes dst(1, 0xEE);
  Side srcSide{0x00521001, {src.data()}};
  srcSide.min = min.data();
  Conversion conversion;
  ASSERT_EQ(Create({NPF_INDEXED4, {dst.data()}}, srcSide, 2, NFalse, conversion), 0);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(dst, (Bytes{0x00}));
}

TEST(PixelConversion, PaletteSearchPrefersTheLowestIndexOnATie) {
  const Bytes palette = {0, 0, 0, 10, 20, 30, 10, 20, 30, 255, 255, 255};
  // The second pixel, (12, 20, 30), has no exact entry; entries 1 and 2 are equally near, and 1
  // wins.
  EXPECT_EQ(ConvertRow(NPF_INDEXED8, 3, NPF_RGB24, {10, 20, 30, 12, 20, 30, 250, 250, 250}, 3, {},
                       palette),
            (Bytes{1, 1, 3}));
}

TEST(PixelConversion, IndicesAreTakenOverBetweenPalettes) {
  const Bytes srcPalette(3 * 20, 0);
  const Bytes dstPalette(3 * 3, 0);
  // Equal widths copy the indices unchanged, even those beyond either palette.
  EXPECT_EQ(ConvertRow(NPF_INDEXED8_ALPHA, 3, NPF_INDEXED8, {0, 2, 200}, 3, srcPalette),
            (Bytes{0, 2, 200}));
  // Other widths: indices beyond the source or destination palette become 0.
  EXPECT_EQ(ConvertRow(NPF_INDEXED4, 2, NPF_INDEXED8, {1, 2, 5, 30}, 4, srcPalette, dstPalette),
            (Bytes{0x12, 0x00}));
}

TEST(PixelConversion, PaletteColoursReachDirectDestinations) {
  const Bytes palette = {255, 0, 0, 10, 20, 30};
  // Through the fast converter: weighted gray, black outside the palette.
  EXPECT_EQ(ConvertRow(NPF_GRAY8, 3, NPF_INDEXED8, {0, 1, 9}, 3, palette), (Bytes{76, 18, 0}));
  EXPECT_EQ(ConvertRow(NPF_RGB24, 9, NPF_INDEXED8, {1, 0, 2}, 3, palette),
            (Bytes{10, 20, 30, 255, 0, 0, 0, 0, 0}));
  // Through the palette rows: gray is the plain mean of the entry.
  EXPECT_EQ(ConvertRow(NPF_GRAY8, 3, NPF_INDEXED4, {0x01, 0x20}, 3, palette), (Bytes{85, 20, 0}));
}

TEST(PixelConversion, MissingSourcePaletteIsRefusedBeforeAnyRow) {
  Bytes indices = {0, 1};
  Bytes dst(2, 0xEE);
  Side src{NPF_INDEXED8, {indices.data()}};
  src.paletteLength = 5;
  Conversion conversion;
  // A length without memory is refused at creation, so no run can read through the missing
  // pointer.
  EXPECT_EQ(Create({NPF_GRAY8, {dst.data()}}, src, 2, NFalse, conversion), -11);
  EXPECT_LAST_ERROR(-11, u"srcPalette is NULL", u"srcPalette");
  // A palette of no entries needs no memory: every index reads as black.
  src.paletteLength = 0;
  ASSERT_EQ(Create({NPF_GRAY8, {dst.data()}}, src, 2, NFalse, conversion), 0);
  ASSERT_EQ(NPixelConversionRun(conversion.get()), 0);
  EXPECT_EQ(dst, (Bytes{0, 0}));
  // Palettes that are unpacked must have entries.
  src.format = NPF_INDEXED4;
  // Pointer and length are both unusable here, and the missing pointer is the one reported, with
  // -11. Once memory is given, the length is checked against 1..16 and gives -12 outside it.
  EXPECT_EQ(Create({NPF_GRAY8, {dst.data()}}, src, 2, NFalse, conversion), -11);
  const Bytes palette(3 * 17);
  src.palette = palette.data();
  src.paletteLength = 17;
  EXPECT_EQ(Create({NPF_GRAY8, {dst.data()}}, src, 2, NFalse, conversion), -12);
  src.paletteLength = 0;
  EXPECT_EQ(Create({NPF_GRAY8, {dst.data()}}, src, 2, NFalse, conversion), -12);
}

TEST(PixelConversion, ArgumentsAreChecked) {
  Bytes row(8);
  Conversion conversion;
  EXPECT_EQ(Create({0x00302003, {row.data()}}, {NPF_GRAY8, {row.data()}}, 1, NFalse, conversion),
            -10);
  EXPECT_EQ(Create({NPF_GRAY8, {row.data()}}, {0, {row.data()}}, 1, NFalse, conversion), -10);
  NPixelConversion* created = nullptr;
  const void* const planes[1] = {row.data()};
  EXPECT_EQ(NPixelConversionCreate(NPF_GRAY8, nullptr, nullptr, nullptr, 0, nullptr, 0, NPF_GRAY8,
                                   nullptr, nullptr, nullptr, 0, planes, 0, 1, NFalse, &created),
            -11);
  EXPECT_LAST_ERROR(-11, u"dstPlanes is NULL", u"dstPlanes");
  EXPECT_EQ(created, nullptr);
  // A NULL inside the plane array gives -10, unlike a NULL array, which gives -11.
  EXPECT_EQ(Create({NPF_PLANAR_RGB24, {row.data(), nullptr, row.data()}},
                   {NPF_RGB24, {row.data()}}, 1, NFalse, conversion),
            -10);
  // Range values for one-bit samples are stored in a whole byte but may only be 0 or 1.
  const NByte tooLarge = 2;
  Side src{NPF_GRAY1, {row.data()}};
  src.max = &tooLarge;
  EXPECT_EQ(Create({NPF_GRAY8, {row.data()}}, src, 1, NFalse, conversion), -10);
  EXPECT_EQ(NPixelConversionCreate(NPF_GRAY8, nullptr, nullptr, nullptr, 0, nullptr, 0, NPF_GRAY8,
                                   nullptr, nullptr, nullptr, 0, nullptr, 0, 1, NFalse, nullptr),
            -11);
  NPixelConversionFree(nullptr);
}

TEST(PixelConversion, RowsBeyondTheAllocatorAreRefused) {
  // Five rows of 2^32 - 1 doubles cannot be sized in 32 bits; nothing is read.
  // 16-bit premultiplied colour divided by alpha takes the general path.
  Bytes row(1);
  Conversion conversion;
  EXPECT_EQ(Create({NPF_RGB64_ALPHA, {row.data()}}, {NPF_RGB64_PREMULTIPLIED, {row.data()}},
                   0xFFFFFFFFu, NFalse, conversion),
            -4);
  EXPECT_EQ(conversion, nullptr);
}

TEST(PixelConversion, FailedRunsLeaveTheRowsWhereTheyWere) {
  // Colour space 0 is a valid word that the kernels do not convert.
  Bytes src = {1, 2};
  Bytes dst(2);
  Conversion conversion;
  ASSERT_EQ(Create({NPF_GRAY8, {dst.data()}, 1}, {0x00301000, {src.data()}, 1}, 1, NFalse,
                   conversion),
            0);
  // Creation accepts this format, so the failure appears only at the run. The pointers must not
  // advance then, or a caller who goes on would be one row off.
  EXPECT_EQ(NPixelConversionRun(conversion.get()), -6);
  EXPECT_EQ(conversion->src.planes[0], src.data());
  EXPECT_EQ(conversion->dst.planes[0], dst.data());
  EXPECT_EQ(NPixelConversionRun(nullptr), -11);
}

TEST(PixelConversion, GeneralPathUsesDoubleArithmetic) {
  // Opaque RGBA to gray takes no fast converter: its gray is packed from the
  // double (299 r + 587 g + 114 b) / 1000 of the normalised samples, which at
  // exact halves differs by one from the fast converter's integer formula.
  std::size_t differences = 0;
  Bytes src(4 * 256 * 256);
  Bytes dst(256 * 256);
  // Steps of 5 keep the running time down and still include 0 and 255.
  for (NUInt red = 0; red < 256; red += 5) {
    for (std::size_t x = 0; x < 256 * 256; ++x) {
      src[4 * x] = static_cast<NByte>(red);
      // Green is the high byte of x and blue the low byte, so one row of 65536 pixels covers each
      // pair of green and blue once.
      src[4 * x + 1] = static_cast<NByte>(x >> 8);
      src[4 * x + 2] = static_cast<NByte>(x);
      src[4 * x + 3] = 255;
    }
    dst = ConvertRow(NPF_GRAY8, dst.size(), NPF_RGB32_ALPHA, src, 256 * 256);
    for (std::size_t x = 0; x < 256 * 256; ++x) {
      const double gray =
          (299.0 * (red / 255.0) + 587.0 * ((x >> 8) / 255.0) + 114.0 * ((x & 255) / 255.0)) /
          1000.0;
      // The comparison is exact, so the order of the floating-point operations above is part of
      // the expectation; regrouping them could move a value that lies on a half.
      ASSERT_EQ(dst[x], static_cast<NByte>(gray * 255.0 + 0.5)) << red << " " << x;
      differences += dst[x] != nraster::GrayOfRgb(red, x >> 8, x & 255);
    }
  }
  // Shows that the two formulas do differ somewhere in this data. Without it the test would also
  // pass if the general path used the integer formula.
  EXPECT_GT(differences, 0u);
}

TEST(PixelConversion, ConvertHandlesOneRow) {
  Bytes src = {255, 0, 0};
  Bytes dst(2);
  void* dstPlanes[1] = {dst.data()};
  const void* srcPlanes[1] = {src.data()};
  ASSERT_EQ(NPixelConvert(kGray16, nullptr, nullptr, dstPlanes, NPF_RGB24, nullptr, nullptr,
                          srcPlanes, 1),
            0);
  EXPECT_EQ(dst, BytesOf<std::uint16_t>({19595}));  // 0.299 * 65535 + 0.5
  // Set-up and run are one call here, so the unsupported colour space is reported directly with
  // -6.
  EXPECT_EQ(NPixelConvert(kGray16, nullptr, nullptr, dstPlanes, 0x00301000, nullptr, nullptr,
                          srcPlanes, 1),
            -6);
}

TEST(PixelConversion, RunIntoConvertsIntoTheCallersRow) {
  Bytes src = {10, 20, 30, 255, 255, 255};  // two rows of one pixel
  Bytes scratch(1);
  Conversion conversion;
  // The destination plane is still required at creation, even though the runs below name their own
  // target.
  ASSERT_EQ(Create({NPF_GRAY8, {scratch.data()}}, {NPF_RGB24, {src.data()}, 3}, 1, NFalse,
                   conversion),
            0);
  NByte first = 0, second = 0;
  ASSERT_EQ(NPixelConversionRunInto(conversion.get(), &first), 0);
  // Only the source has to advance by its stride of 3 for this to read the second pixel.
  ASSERT_EQ(NPixelConversionRunInto(conversion.get(), &second), 0);
  EXPECT_EQ(first, 18);
  EXPECT_EQ(second, 255);
  EXPECT_EQ(NPixelConversionRunInto(conversion.get(), nullptr), -11);

  Bytes red(1), green(1), blue(1);
  ASSERT_EQ(Create({NPF_PLANAR_RGB24, {red.data(), green.data(), blue.data()}},
                   {NPF_GRAY8, {src.data()}}, 1, NFalse, conversion),
            0);
  // One row pointer cannot name three planes, so a planar destination gives -7.
  EXPECT_EQ(NPixelConversionRunInto(conversion.get(), red.data()), -7);
}

// Every allocation of the set-up may fail; the record is then not handed out
// and nothing is left allocated (the leak checker watches).
TEST(PixelConversion, AllocationFailuresAtAnyStepLeaveNothingBehind) {
  const Bytes srcPalette(3 * 16, 40);
  const Bytes dstPalette(4 * 256, 90);
  Bytes src(2), dst(2);
  Side srcSide{NPF_INDEXED4, {src.data()}};
  srcSide.palette = srcPalette.data();
  srcSide.paletteLength = 16;
  Side dstSide{NPF_INDEXED8_ALPHA, {dst.data()}};
  dstSide.palette = dstPalette.data();
  dstSide.paletteLength = 256;
  NResult result = -4;
  int failures = 0;
  // Attempt k makes the k-th allocation fail, and the loop ends with the first attempt that gets
  // through. The counter also steps after that last attempt, so a value above 10 means at least
  // ten failing steps.
  for (NInt k = 1; result == -4; ++k, ++failures) {
    Conversion conversion;
    testsupport::FailCoreAllocationAt(k);
    result = Create(dstSide, srcSide, 2, NTrue, conversion);
    EXPECT_EQ(conversion == nullptr, result == -4);
  }
  // The last attempt leaves a failure armed that was not reached, so it is switched off before
  // other code allocates.
  testsupport::StopFailingCoreAllocations();
  EXPECT_EQ(result, 0);
  EXPECT_GT(failures, 10);
}

}  // namespace
