/*
 * Checks the row converters between 8-bit gray, indexed and RGB pixels against results worked out
 * in the test. The gray formula is proved first, over the full range of colours for the scalar and
 * both vector forms. The two vector forms are then held to the scalar one at short lengths, so the
 * later tests can concentrate on palettes, layouts and row ends. Destinations are mostly prefilled
 * with 0xEE, so that a sample left unwritten or a byte written past the row shows up in the
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "pixels/FastConverters.h"

namespace {

using imagingtest::Bytes;

// Integer weights in thousandths; adding 500 before the division rounds to nearest. (255, 0, 0)
// gives 76245 + 500 = 76745, hence 76. White gives 255500, hence 255, so the cast to a byte loses
// nothing.
NByte Oracle(NUInt red, NUInt green, NUInt blue) {
  return static_cast<NByte>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// Every RGB triple, one row of 65536 pixels per red level, through the
// interleaved and planar vector forms and the scalar form of the converter.
TEST(FastConverters, EveryRgbTripleGivesTheIntegerGray) {
  constexpr std::size_t kWidth = 65536;
  Bytes interleaved(3 * kWidth);
  Bytes planes[3] = {Bytes(kWidth), Bytes(kWidth), Bytes(kWidth)};
  Bytes expected(kWidth);
  Bytes fromInterleaved(kWidth);
  Bytes fromPlanes(kWidth);
  Bytes fromScalar(kWidth);
  std::size_t mismatches = 0;
  for (NUInt red = 0; red < 256; ++red) {
    // The high byte of x is green and the low byte blue, so 65536 pixels pair each green with each
    // blue for the current red.
    for (std::size_t x = 0; x < kWidth; ++x) {
      const NByte rgb[3] = {static_cast<NByte>(red), static_cast<NByte>(x >> 8),
                            static_cast<NByte>(x)};
      for (int c = 0; c < 3; ++c) interleaved[3 * x + c] = planes[c][x] = rgb[c];
      expected[x] = Oracle(rgb[0], rgb[1], rgb[2]);
    }
    const NByte* const interleavedChannels[3] = {&interleaved[0], &interleaved[1], &interleaved[2]};
    const NByte* const planeChannels[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    nraster::Rgb24ToGray8InterleavedSse2(interleaved.data(), fromInterleaved.data(), kWidth);
    nraster::Rgb24ToGray8PlanarSse2(planeChannels, fromPlanes.data(), kWidth);
    nraster::Rgb24ToGray8Scalar(interleavedChannels, 3, fromScalar.data(), 1, kWidth);
    // Each comparison adds 0 or 1 for a whole row, so the total counts failing rows per form, at
    // most 3 * 256, not pixels. One expectation at the end keeps a broken converter from printing
    // millions of lines.
    mismatches +=
        (fromInterleaved != expected) + (fromPlanes != expected) + (fromScalar != expected);
  }
  EXPECT_EQ(mismatches, 0u);
}

// The vector forms hand the pixels past the last whole block to the scalar
// form; rows of every length around the block sizes, at odd addresses.
TEST(FastConverters, VectorFormsMatchTheScalarFormAtEveryLength) {
  // One byte more than 100 pixels need, because the rows start at offset 1.
  Bytes rgb(3 * 100 + 1);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<NByte>(i * 37 + 11);
  const NByte* start = rgb.data() + 1;
  for (std::size_t width = 0; width <= 100; ++width) {
    SCOPED_TRACE(width);
    const NByte* const channels[3] = {start, start + 1, start + 2};
    // The extra 0xEE byte belongs to no pixel. Comparing whole buffers therefore also catches a
    // vector form that writes past the row.
    Bytes scalar(width + 1, 0xEE);
    Bytes vector(width + 1, 0xEE);
    nraster::Rgb24ToGray8Scalar(channels, 3, scalar.data(), 1, width);
    nraster::Rgb24ToGray8InterleavedSse2(start, vector.data(), width);
    EXPECT_EQ(vector, scalar);
    // With step 1 the same three pointers act as planes that overlap: pixel x takes its samples
    // from start[x], start[x + 1] and start[x + 2].
    nraster::Rgb24ToGray8Scalar(channels, 1, scalar.data(), 1, width);
    nraster::Rgb24ToGray8PlanarSse2(channels, vector.data(), width);
    EXPECT_EQ(vector, scalar);
  }
}

// (10, 20, 30) sums to 18150, which rounds to 18. (0, 0, 1) sums to 114, and 614 / 1000 is 0.
TEST(FastConverters, WorkedGrayValues) {
  EXPECT_EQ(nraster::GrayOfRgb(10, 20, 30), 18);
  EXPECT_EQ(nraster::GrayOfRgb(255, 255, 255), 255);
  EXPECT_EQ(nraster::GrayOfRgb(0, 0, 1), 0);
}

// Converter arguments of one row: interleaved destination and source.
struct InterleavedRow {
  // The channel pointers address this object's own buffer, so data must not be resized afterwards,
  // and a copy would still point into the original. Hence rows are passed by reference.
  explicit InterleavedRow(NUInt channelCount, Bytes bytes)
      : step(channelCount), data(std::move(bytes)) {
    for (NUInt c = 0; c < channelCount; ++c) channels.push_back(data.data() + c);
  }
  NSizeType step;
  Bytes data;
  std::vector<NByte*> channels;
};

// The width comes from the source row alone, so dst must have room for as many pixels. The palette
// holds three bytes per entry, and an empty one is passed as a null pointer with length 0.
void Convert(NPixelFastConverter converter, InterleavedRow& dst, InterleavedRow& src,
             const Bytes& palette) {
  std::vector<const NByte*> srcChannels(src.channels.begin(), src.channels.end());
  converter(dst.channels.data(), dst.step, nullptr, 0, srcChannels.data(), src.step,
            palette.empty() ? nullptr : palette.data(), static_cast<NUInt>(palette.size() / 3),
            static_cast<NUInt>(src.data.size() / src.step));
}

TEST(FastConverters, IndexedSourcesReadBlackOutsideThePalette) {
  // Two entries, so indices 2 and 255 lie outside. Red becomes gray 76 and (10, 20, 30) becomes
  // 18.
  const Bytes palette = {255, 0, 0, 10, 20, 30};
  InterleavedRow indices(1, {0, 1, 2, 255});
  InterleavedRow gray(1, Bytes(4, 0xEE));
  Convert(NPixelConvertIndexed8ToGray8, gray, indices, palette);
  EXPECT_EQ(gray.data, (Bytes{76, 18, 0, 0}));
  InterleavedRow rgb(3, Bytes(12, 0xEE));
  Convert(NPixelConvertIndexed8ToRgb24, rgb, indices, palette);
  EXPECT_EQ(rgb.data, (Bytes{255, 0, 0, 10, 20, 30, 0, 0, 0, 0, 0, 0}));
  // No palette at all: every index is outside it.
  Convert(NPixelConvertIndexed8ToGray8, gray, indices, {});
  // The row still held 76 and 18 from the first conversion, so the leading zeros prove that black
  // is written, not merely left.
  EXPECT_EQ(gray.data, Bytes(4, 0));
}

TEST(FastConverters, GrayToRgbRepeatsTheLevel) {
  InterleavedRow gray(1, {0, 77, 255});
  InterleavedRow rgb(3, Bytes(9, 0xEE));
  Convert(NPixelConvertGray8ToRgb24, rgb, gray, {});
  EXPECT_EQ(rgb.data, (Bytes{0, 0, 0, 77, 77, 77, 255, 255, 255}));
}

// The interleaved RGB24 destinations are written two pixels per store:
// every length around a pair, every index, palettes of every kind of length,
// set against planes written one sample at a time and against the palette
// itself, with nothing written past the row.
TEST(FastConverters, InterleavedRgbDestinationsMatchPlanesAtEveryLength) {
  Bytes fullPalette(3 * 256);
  for (std::size_t i = 0; i < fullPalette.size(); ++i) {
    fullPalette[i] = static_cast<NByte>(i * 37 + 11);
  }
  Bytes every(256 + 7);
  // The values fall from 255 to 0 and then wrap to 255 down to 249. Short rows thus start with
  // high indices, outside all the palettes but the full one, and width 263 combines an odd length
  // with the whole index range.
  for (std::size_t x = 0; x < every.size(); ++x) every[x] = static_cast<NByte>(255 - x);
  const std::size_t paletteLengths[] = {0, 1, 100, 256};
  const std::size_t widths[] = {0, 1, 2, 3, 4, 5, 6, 7, 256, 263};
  for (const std::size_t paletteLength : paletteLengths) {
    const Bytes palette(fullPalette.begin(), fullPalette.begin() + 3 * paletteLength);
    for (const std::size_t width : widths) {
      SCOPED_TRACE(std::to_string(paletteLength) + " entries, width " + std::to_string(width));
      const Bytes source(every.begin(), every.begin() + width);
      for (const NPixelFastConverter converter :
           {&NPixelConvertIndexed8ToRgb24, &NPixelConvertGray8ToRgb24}) {
        const bool indexed = converter == &NPixelConvertIndexed8ToRgb24;
        InterleavedRow src(1, source);
        Bytes interleaved(3 * width + 1, 0xEE);
        NByte* const dstChannels[3] = {interleaved.data(), interleaved.data() + 1,
                                       interleaved.data() + 2};
        Bytes planes[3] = {Bytes(width), Bytes(width), Bytes(width)};
        NByte* const planeChannels[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
        const NByte* const srcChannels[1] = {src.data.data()};
        // Gray sources get length 0 although the palette pointer is still passed; their expected
        // value is the sample itself.
        const NUInt length = indexed ? static_cast<NUInt>(paletteLength) : 0;
        converter(dstChannels, 3, nullptr, 0, srcChannels, 1, palette.data(), length,
                  static_cast<NUInt>(width));
        converter(planeChannels, 1, nullptr, 0, srcChannels, 1, palette.data(), length,
                  static_cast<NUInt>(width));
        // At width 0 this guard byte is the whole buffer, so an empty row must write nothing at
        // all.
        EXPECT_EQ(interleaved.back(), 0xEE);
        for (std::size_t x = 0; x < width; ++x) {
          const NByte value = source[x];
          for (int c = 0; c < 3; ++c) {
            // With 100 entries, index 99 reads palette bytes 297 to 299, while index 100 is
            // already black.
            const NByte expected =
                !indexed ? value : value < paletteLength ? palette[3 * value + c] : 0;
            ASSERT_EQ(interleaved[3 * x + c], expected) << "pixel " << x;
            ASSERT_EQ(planes[c][x], expected) << "pixel " << x;
          }
        }
      }
    }
  }
}

// The destination format comes first, the source second. Interleaved and planar RGB share a
// converter because the channel pointers and the step carry the layout. Pairs without a converter,
// such as gray to gray or a palette with alpha, give a null pointer.
TEST(FastConverters, LookupIgnoresTheLayoutOfMultiChannelFormats) {
  EXPECT_EQ(NPixelFindFastConverter(NPF_GRAY8, NPF_RGB24), &NPixelConvertRgb24ToGray8);
  EXPECT_EQ(NPixelFindFastConverter(NPF_GRAY8, NPF_PLANAR_RGB24), &NPixelConvertRgb24ToGray8);
  EXPECT_EQ(NPixelFindFastConverter(NPF_PLANAR_RGB24, NPF_GRAY8), &NPixelConvertGray8ToRgb24);
  EXPECT_EQ(NPixelFindFastConverter(NPF_RGB24, NPF_INDEXED8), &NPixelConvertIndexed8ToRgb24);
  EXPECT_EQ(NPixelFindFastConverter(NPF_GRAY8, NPF_INDEXED8), &NPixelConvertIndexed8ToGray8);
  EXPECT_EQ(NPixelFindFastConverter(NPF_RGB24, NPF_GRAY8), &NPixelConvertGray8ToRgb24);
  EXPECT_EQ(NPixelFindFastConverter(NPF_GRAY8, NPF_GRAY8), nullptr);
  EXPECT_EQ(NPixelFindFastConverter(NPF_GRAY8, NPF_INDEXED8_ALPHA), nullptr);
  EXPECT_EQ(NPixelFindFastConverter(NPF_GRAY8, NPF_RGB24 | 0x20000000u), nullptr);
}

}  // namespace
