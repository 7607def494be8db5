/*
 * Checks that copying, converting and exporting rectangles of pixels gives the right values and
 * leaves the rest of the destination alone. Most tests fill images from a fixed random seed, save
 * the destination bytes, run one operation, and then compare the pixels inside the rectangle with
 * an independent expectation and the bits outside it with the saved bytes. Expected values come
 * from a small gray formula, an untouched clone, a whole-image conversion or numbers worked out by
 * hand. The final test runs a conversion object that delivers an image row by row as gray.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "NImageOperations.h"
#include "image/GrayscaleConversion.h"
#include "imaging/image/ImageTestSupport.h"
#include "pixels/PackedBits.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

const NPixelFormat kGrayDepths[] = {NPF_GRAY1, imagetest::kGray2, imagetest::kGray4, NPF_GRAY8};

// Reads the depth from the format itself, so that Regray gets its ranges from the same formats the
// images were created with.
NUInt GrayBits(NPixelFormat pixelFormat) {
  return nraster::PixelFormatFields::Of(pixelFormat).BitsPerSample();
}

NUInt GrayAt(HNImage hImage, NUInt x, NUInt y) { return imagetest::PixelAt(hImage, x, y)[0]; }

// A gray level of one depth at another, both with the default range: scaled
// and rounded half up, as the conversion engine does it.
NUInt Regray(NUInt value, NUInt fromBits, NUInt toBits) {
  // From 8 bits to 1, 127 gives 0.498 + 0.5 and so 0, while 128 gives 1.002 and so 1. From 2 bits
  // to 4, level 1 of 3 becomes 5 of 15.
  const double fromMax = (1u << fromBits) - 1;
  const double toMax = (1u << toBits) - 1;
  return static_cast<NUInt>(std::floor(value / fromMax * toMax + 0.5));
}

struct Rectangle {
  NUInt left, top, width, height;
  // The right and bottom edges are excluded: left 3 and width 2 cover columns 3 and 4. The sums
  // are unsigned and would wrap near the top of the range, so use it for rectangles that lie
  // within an image.
  bool Contains(NUInt x, NUInt y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

// Every bit of the destination outside the pixels of the rectangle is as it
// was, padding included.
void ExpectOnlyRectangleChanged(HNImage hImage, const std::vector<NByte>& before,
                                const Rectangle& rectangle) {
  // Offsets run over height times stride bytes, which is the first plane, so this serves formats
  // with a single plane.
  const NImage& image = Fields(hImage);
  const NUInt bits = nraster::FieldsOf(image).BitsPerPixel();
  const std::vector<NByte> after = imagetest::PlaneBytes(hImage);
  for (NUInt y = 0; y < image.height; ++y) {
    for (std::size_t bit = 0; bit < std::size_t{image.stride} * 8; ++bit) {
      // Bits of the row padding give a pixel number at or above the width, so they are never
      // skipped and must be unchanged. In a 24-bit row, bit 50 belongs to pixel 2.
      const std::size_t pixel = bit / bits;
      if (pixel < image.width && rectangle.Contains(static_cast<NUInt>(pixel), y)) continue;
      const std::size_t byte = y * std::size_t{image.stride} + bit / 8;
      // The leftmost pixel sits in the highest bits of a byte. Bit 10 of a row is therefore mask
      // 0x20 in its second byte.
      const NByte mask = static_cast<NByte>(0x80 >> bit % 8);
      ASSERT_EQ(after[byte] & mask, before[byte] & mask) << "row " << y << " bit " << bit;
    }
  }
}

// Sixteen pairs of depths with twelve trials each give 192 copies. Narrow images at random corners
// make rectangles start and end inside bytes, where neighbouring pixels are easily damaged.
TEST(NImageCopy, RandomRectanglesBetweenGrayDepthsChangeOnlyTheirPixels) {
  std::mt19937 random(20240611);
  // Gives 0 to n - 1, so n must not be zero; each call here passes at least 1. It draws from the
  // same generator as FillRandom, so adding or reordering calls changes the later cases.
  const auto below = [&](NUInt n) { return static_cast<NUInt>(random() % n); };
  for (const NPixelFormat srcFormat : kGrayDepths) {
    for (const NPixelFormat dstFormat : kGrayDepths) {
      for (int trial = 0; trial < 12; ++trial) {
        const ImagePtr source = CreateImage(srcFormat, 1 + below(40), 1 + below(4));
        const ImagePtr destination = CreateImage(dstFormat, 1 + below(40), 1 + below(4));
        const NImage& src = Fields(source.get());
        const NImage& dst = Fields(destination.get());
        // Bounded by the narrower image, so the rectangle fits in both. The corners are then drawn
        // from what is left: a width of 10 in a 40-pixel row allows left edges 0 to 30.
        const NUInt width = 1 + below(std::min(src.width, dst.width));
        const NUInt height = 1 + below(std::min(src.height, dst.height));
        const Rectangle from{below(src.width - width + 1), below(src.height - height + 1), width,
                             height};
        const Rectangle to{below(dst.width - width + 1), below(dst.height - height + 1), width,
                           height};
        imagetest::FillRandom(source.get(), random);
        imagetest::FillRandom(destination.get(), random);
        // Taken after the random fill and before the copy; otherwise the check outside the
        // rectangle would compare with the wrong bytes.
        const std::vector<NByte> before = imagetest::PlaneBytes(destination.get());
        SCOPED_TRACE(testing::Message()
                     << std::hex << srcFormat << " -> " << dstFormat << std::dec << " from "
                     << from.left << "," << from.top << " to " << to.left << "," << to.top
                     << " size " << width << "x" << height);
        ASSERT_EQ(NImageCopy(source.get(), from.left, from.top, width, height, destination.get(),
                             to.left, to.top),
                  N_OK);
        ExpectOnlyRectangleChanged(destination.get(), before, to);
        for (NUInt y = 0; y < height; ++y) {
          for (NUInt x = 0; x < width; ++x) {
            // The source is a separate image, so it still holds the levels that were copied and
            // can be read for the expectation.
            ASSERT_EQ(GrayAt(destination.get(), to.left + x, to.top + y),
                      Regray(GrayAt(source.get(), from.left + x, from.top + y), GrayBits(srcFormat),
                             GrayBits(dstFormat)))
                << x << "," << y;
          }
        }
      }
    }
  }
}

// Copying a rectangle onto an overlapping one of the same pixels reads every
// source pixel before it is overwritten.
TEST(NImageCopy, OverlappingRectanglesOfOneImageCopyTheOriginalPixels) {
  std::mt19937 random(7);
  const NPixelFormat formats[] = {NPF_GRAY1, imagetest::kGray4, NPF_GRAY8, NPF_RGB24,
                                  NPF_PLANAR_RGB24};
  // The moves go right and down, left and up, right within the same rows, and straight up. No
  // single order of walking the pixels is right for all of them: moving right by 2 from left to
  // right would read pixels already overwritten.
  const struct {
    Rectangle from;
    NUInt toLeft, toTop;
  } moves[] = {
      {{0, 0, 20, 4}, 3, 1}, {{5, 2, 20, 4}, 0, 0}, {{2, 0, 25, 6}, 4, 0}, {{0, 1, 30, 5}, 0, 0}};
  for (const NPixelFormat pixelFormat : formats) {
    for (const auto& move : moves) {
      const ImagePtr image = CreateImage(pixelFormat, 31, 7);
      imagetest::FillRandom(image.get(), random);
      // The copy overwrites part of its own source, so the expected pixels must come from a clone
      // made beforehand.
      HNImage hOriginal = nullptr;
      ASSERT_EQ(NImageClone(image.get(), &hOriginal), N_OK);
      // The owner takes over the handle, and hOriginal stays usable as long as original lives.
      const ImagePtr original(hOriginal);
      const Rectangle& from = move.from;
      ASSERT_EQ(NImageCopy(image.get(), from.left, from.top, from.width, from.height, image.get(),
                           move.toLeft, move.toTop),
                N_OK);
      for (NUInt y = 0; y < from.height; ++y) {
        for (NUInt x = 0; x < from.width; ++x) {
          ASSERT_EQ(imagetest::PixelAt(image.get(), move.toLeft + x, move.toTop + y),
                    imagetest::PixelAt(hOriginal, from.left + x, from.top + y))
              << std::hex << pixelFormat << std::dec << " " << x << "," << y;
        }
      }
    }
  }
}

// Wrappers over one image share its memory, which is found by address.
TEST(NImageCopy, OverlappingWrappersOfOneImageCopyTheOriginalPixels) {
  std::mt19937 random(11);
  const ImagePtr image = CreateImage(NPF_GRAY8, 16, 5);
  imagetest::FillRandom(image.get(), random);
  const std::vector<NByte> before = imagetest::PlaneBytes(image.get());
  HNImage hUpper = nullptr, hLower = nullptr;
  // The two views start at (0, 0) and (2, 1) of the same 16 by 5 image, so copying one to the
  // other moves each pixel two columns right and one row down over shared memory.
  ASSERT_EQ(NImageCreateWrapperForImagePart(image.get(), 0, 0, 14, 4, &hUpper), N_OK);
  ASSERT_EQ(NImageCreateWrapperForImagePart(image.get(), 2, 1, 14, 4, &hLower), N_OK);
  // Declared after image, so the wrappers are released before the image whose pixels they use.
  const ImagePtr upper(hUpper), lower(hLower);
  ASSERT_EQ(NImageCopy(hUpper, 0, 0, 14, 4, hLower, 0, 0), N_OK);
  // The result is read from the image, not from the wrapper, which also shows that the copy wrote
  // into the shared memory.
  const std::vector<NByte> after = imagetest::PlaneBytes(image.get());
  const NUInt stride = Fields(image.get()).stride;
  for (NUInt y = 0; y < 4; ++y) {
    for (NUInt x = 0; x < 14; ++x) {
      // With one byte per pixel, column x is byte x of a row. Pixel (0, 0) of the upper view must
      // turn up at byte stride + 2.
      ASSERT_EQ(after[(y + 1) * stride + 2 + x], before[y * stride + x]) << x << "," << y;
    }
  }
}

TEST(NImageCopy, RefusesRectanglesOutsideEitherImageAndChangesNothing) {
  const ImagePtr source = CreateImage(NPF_GRAY8, 8, 4);
  const ImagePtr destination = CreateImage(NPF_GRAY8, 6, 4);
  std::mt19937 random(3);
  imagetest::FillRandom(destination.get(), random);
  const std::vector<NByte> before = imagetest::PlaneBytes(destination.get());
  // The source is 8 by 4 and the destination 6 by 4. The first four cases pass one edge each, as 3
  // + 4 > 6 or 5 + 4 > 8. In the last three the corner is so large that adding the size in 32 bits
  // wraps: 0xFFFFFFFF + 2 is 1, which a plain sum check would accept.
  const struct {
    NUInt left, top, width, height, dstLeft, dstTop;
  } cases[] = {{0, 0, 4, 1, 3, 0},           {5, 0, 4, 1, 0, 0},
               {0, 1, 1, 4, 0, 0},           {0, 0, 1, 2, 0, 3},
               {0, 0, 2, 1, 0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0, 2, 1, 0, 0},
               {0, 0xFFFFFFFFu, 1, 2, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(NImageCopy(source.get(), c.left, c.top, c.width, c.height, destination.get(),
                         c.dstLeft, c.dstTop),
              N_E_ARGUMENT_OUT_OF_RANGE);
  }
  // One comparison after the loop covers all the refused calls, since none of them may write.
  EXPECT_EQ(imagetest::PlaneBytes(destination.get()), before);
}

// Between images with the same palette and values indices are copied as they
// are; otherwise each colour is searched in the destination palette.
TEST(NImageCopy, CopiesIndicesOnlyBetweenEqualPalettes) {
  // Three bytes make an entry, so entry 2 repeats the colour of entry 0. That lets the test tell a
  // copied index from one found by colour.
  const NByte duplicates[] = {10, 20, 30, 40, 50, 60, 10, 20, 30};
  HNImage hSource = nullptr, hSame = nullptr, hOther = nullptr;
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, duplicates, 3, 2, 1, 0, 0, 0, &hSource),
            N_OK);
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, duplicates, 3, 2, 1, 0, 0, 0, &hSame),
            N_OK);
  // Only the first two entries are given, so this palette differs from the source's and has no
  // index 2.
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, duplicates, 2, 2, 1, 0, 0, 0, &hOther),
            N_OK);
  const ImagePtr source(hSource), same(hSame), other(hOther);
  ASSERT_EQ(NImageSetIndex(hSource, 0, 0, 2), N_OK);
  ASSERT_EQ(NImageSetIndex(hSource, 1, 0, 1), N_OK);
  ASSERT_EQ(NImageCopy(hSource, 0, 0, 2, 1, hSame, 0, 0), N_OK);
  ASSERT_EQ(NImageCopy(hSource, 0, 0, 2, 1, hOther, 0, 0), N_OK);
  // No palette here has an entry 9, so a getter that writes nothing cannot pass.
  NUInt index = 9;
  ASSERT_EQ(NImageGetIndex(hSame, 0, 0, &index), N_OK);
  // Index 2 survives although entry 0 has the same colour.
  EXPECT_EQ(index, 2u);
  ASSERT_EQ(NImageGetIndex(hOther, 0, 0, &index), N_OK);
  // The colour of source entry 2 is found again at entry 0 of the shorter palette.
  EXPECT_EQ(index, 0u);
  ASSERT_EQ(NImageGetIndex(hOther, 1, 0, &index), N_OK);
  EXPECT_EQ(index, 1u);
}

TEST(NImageConvert, ConvertsCallerPlanes) {
  const NByte rgb[2 * 3] = {10, 20, 30, 255, 255, 255};
  NByte gray[4] = {};
  const void* const src[] = {rgb};
  void* const dst[] = {gray};
  ASSERT_EQ(NImageConvert(NPF_GRAY8, 4, dst, NPF_RGB24, 6, src, 2, 1), N_OK);
  // The plain mean of 10, 20 and 30 would be 20; 18 shows that the channels are weighted. White
  // has to stay at 255.
  EXPECT_EQ(gray[0], 18);
  EXPECT_EQ(gray[1], 255);
  EXPECT_EQ(NImageConvert(NPF_GRAY8, 4, nullptr, NPF_RGB24, 6, src, 2, 1), N_E_ARGUMENT_NULL);
  // Zero is not a usable pixel format and gives the general argument error, unlike the missing
  // plane array above.
  EXPECT_EQ(NImageConvert(0, 4, dst, NPF_RGB24, 6, src, 2, 1), N_E_ARGUMENT);
}

// One side of NImageConvertEx over an image's planes, with the values,
// palette and corner that the call passes for it.
struct ConvertSide {
  // The handle is borrowed; the caller keeps the image alive during the call.
  HNImage image;
  NUInt left = 0;
  NUInt top = 0;
  // NULL for both limits leaves the side at the default range of its format.
  const void* min = nullptr;
  const void* max = nullptr;
  const std::vector<NByte>* palette = nullptr;
};

// Takes format, stride and planes from the two images but limits, palette and corner from the
// sides, so a test can pass values that differ from those stored in the images. The destination
// comes first, as in NImageConvertEx.
NResult ConvertRectangle(const ConvertSide& dst, const ConvertSide& src, NUInt width, NUInt height,
                         NBool matchPalette) {
  const NImage& d = Fields(dst.image);
  const NImage& s = Fields(src.image);
  const void* srcPlanes[N_IMAGE_MAX_PLANE_COUNT];
  // Copies only the plane pointers, as pointers to const; the pixels are not duplicated. The whole
  // array is copied, so srcPlanes must be as long as the planes field.
  std::copy(std::begin(s.planes), std::end(s.planes), srcPlanes);
  // Turns bytes into a number of entries, three bytes each: 9 bytes are 3 entries. No palette
  // gives a length of 0 to go with the NULL pointer.
  const auto entries = [](const std::vector<NByte>* palette) {
    return palette == nullptr ? 0 : static_cast<NUInt>(palette->size() / 3);
  };
  return NImageConvertEx(d.pixelFormat, dst.min, dst.max,
                         dst.palette ? dst.palette->data() : nullptr, entries(dst.palette),
                         d.stride, d.planes, dst.left, dst.top, s.pixelFormat, src.min, src.max,
                         src.palette ? src.palette->data() : nullptr, entries(src.palette),
                         s.stride, srcPlanes, src.left, src.top, width, height, matchPalette);
}

// The size comes from the source rectangle alone, because conversion does not scale; the
// destination adds just its corner.
struct ConvertExCase {
  NPixelFormat srcFormat;
  NPixelFormat dstFormat;
  Rectangle from;
  NUInt dstLeft;
  NUInt dstTop;
};

// With the default values and no palettes, a rectangle converts to what
// NImageConvert makes of the same pixels, wherever either corner lies.
TEST(NImageConvertEx, RectanglesConvertAsNImageConvertDoes) {
  // Some corners fall inside a byte: column 5 of one-bit rows as destination and as source, and
  // column 1 of the four-bit rows. Each rectangle must fit in 16 by 4 on both sides.
  const ConvertExCase cases[] = {
      {NPF_GRAY8, NPF_RGB24, {1, 2, 3, 2}, 2, 1},
      {NPF_GRAY8, NPF_GRAY1, {3, 0, 6, 3}, 5, 1},
      {NPF_GRAY1, NPF_GRAY8, {5, 1, 9, 2}, 0, 2},
      {NPF_RGB24, imagetest::kGray4, {2, 1, 4, 3}, 1, 0},
  };
  std::mt19937 random(7);
  for (const ConvertExCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.srcFormat << " -> " << c.dstFormat);
    const ImagePtr source = CreateImage(c.srcFormat, 16, 4);
    const ImagePtr destination = CreateImage(c.dstFormat, 16, 4);
    // Receives the whole source converted in one go, so its pixel at a source position is what the
    // rectangle call must produce for that position.
    const ImagePtr reference = CreateImage(c.dstFormat, 16, 4);
    imagetest::FillRandom(source.get(), random);
    imagetest::FillRandom(destination.get(), random);
    const std::vector<NByte> before = imagetest::PlaneBytes(destination.get());
    const NImage& src = Fields(source.get());
    // A single pointer is enough, since the source formats in the cases are gray or interleaved
    // RGB with one plane.
    const void* const srcPlanes[] = {src.planes[0]};
    ASSERT_EQ(
        NImageConvert(c.dstFormat, Fields(reference.get()).stride, Fields(reference.get()).planes,
                      c.srcFormat, src.stride, srcPlanes, 16, 4),
        N_OK);
    ASSERT_EQ(ConvertRectangle({destination.get(), c.dstLeft, c.dstTop},
                               {source.get(), c.from.left, c.from.top}, c.from.width, c.from.height,
                               NTrue),
              N_OK);
    for (NUInt y = 0; y < c.from.height; ++y) {
      for (NUInt x = 0; x < c.from.width; ++x) {
        // The reference is indexed by the source corner and the destination by its own, as only
        // the rectangle call shifts the pixels.
        EXPECT_EQ(imagetest::PixelAt(destination.get(), c.dstLeft + x, c.dstTop + y),
                  imagetest::PixelAt(reference.get(), c.from.left + x, c.from.top + y))
            << x << "," << y;
      }
    }
    ExpectOnlyRectangleChanged(destination.get(), before,
                               {c.dstLeft, c.dstTop, c.from.width, c.from.height});
  }
}

// The values and the palette of the call, not those of the images, reach
// the conversion, and the match-palette flag decides how gray becomes an index.
TEST(NImageConvertEx, TakesTheGivenValuesPaletteAndMatchFlag) {
  const NByte zero = 0;
  const NByte srcMax = 51;
  const NByte dstMax = 102;
  // Three gray entries: 0, 200 and 255. The middle between the last two is 227.5, so gray 227
  // matches entry 1 and gray 228 entry 2.
  const std::vector<NByte> palette = {0, 0, 0, 200, 200, 200, 255, 255, 255};
  // Each case leaves at NULL what it does not test. In the last one the palette is given but not
  // searched, so gray 90 is stored as index 90 even though the palette has three entries.
  const struct {
    const char* name;
    NPixelFormat dstFormat;
    const NByte* srcMax;
    const NByte* dstMax;
    const std::vector<NByte>* palette;
    NBool matchPalette;
    std::function<NUInt(NUInt)> expected;  // from the source gray level
  } cases[] = {
      // 0..51 onto 0..102: twice the level, levels above 51 saturated.
      {"ranges", NPF_GRAY8, &srcMax, &dstMax, nullptr, NTrue,
       [](NUInt gray) { return 2 * std::min(gray, 51u); }},
      // The nearest of 0, 200 and 255; the tie at 100 takes the lower index.
      {"matched palette", NPF_INDEXED8, nullptr, nullptr, &palette, NTrue,
       [](NUInt gray) { return gray <= 100   ? 0u
                               : gray <= 227 ? 1u
                                             : 2u; }},
      {"gray levels as indices", NPF_INDEXED8, nullptr, nullptr, &palette, NFalse,
       [](NUInt gray) { return gray; }},
  };
  std::mt19937 random(11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImagePtr source = CreateImage(NPF_GRAY8, 8, 4);
    const ImagePtr destination = CreateImage(c.dstFormat, 8, 4);
    imagetest::FillRandom(source.get(), random);
    imagetest::FillRandom(destination.get(), random);
    const std::vector<NByte> before = imagetest::PlaneBytes(destination.get());
    const Rectangle from{2, 1, 5, 2};
    // A minimum is passed only together with a maximum, so a side has either both limits or
    // neither. The palette goes to the destination alone.
    ASSERT_EQ(
        ConvertRectangle({destination.get(), 1, 2, c.dstMax ? &zero : nullptr, c.dstMax, c.palette},
                         {source.get(), from.left, from.top, c.srcMax ? &zero : nullptr, c.srcMax},
                         from.width, from.height, c.matchPalette),
        N_OK);
    for (NUInt y = 0; y < from.height; ++y) {
      for (NUInt x = 0; x < from.width; ++x) {
        // Reads the stored bytes directly, because for the indexed destination the index itself is
        // checked and not its colour. Both formats use one byte per pixel, so a column is a byte
        // offset.
        const NUInt gray = nraster::RowOf(Fields(source.get()), 0, from.top + y)[from.left + x];
        EXPECT_EQ(NUInt{nraster::RowOf(Fields(destination.get()), 0, 2 + y)[1 + x]},
                  c.expected(gray))
            << "gray " << gray;
      }
    }
    ExpectOnlyRectangleChanged(destination.get(), before, {1, 2, from.width, from.height});
  }
}

TEST(NImageExport, ConvertsTheImageIntoCallerPlanes) {
  const ImagePtr image = CreateImage(NPF_GRAY8, 3, 2);
  for (NUInt y = 0; y < 2; ++y) {
    // Row 0 holds 0, 100, 200 and row 1 holds 1, 101, 201, so each pixel has its own value and a
    // wrong row or column shows.
    for (NUInt x = 0; x < 3; ++x) nraster::RowOf(Fields(image.get()), 0, y)[x] = NByte(x * 100 + y);
  }
  NByte rgb[2][9] = {};
  void* const planes[] = {rgb};
  ASSERT_EQ(NImageExport(image.get(), NPF_RGB24, 9, planes), N_OK);
  // Byte 6 is the first channel of pixel 2 and byte 8 its last; gray 201 has to reach both.
  EXPECT_EQ(rgb[1][6], 201);
  EXPECT_EQ(rgb[1][8], 201);
  // Starts with all bits set, so any bit that is cleared by mistake can be seen.
  NByte bits[2] = {0xFF, 0xFF};
  void* const bitPlanes[] = {bits};
  ASSERT_EQ(NImageExportEx(image.get(), 1, 0, 2, 1, NPF_GRAY1, nullptr, nullptr, nullptr, 0, 2,
                           bitPlanes, 6, 0, NTrue),
            N_OK);
  // Pixels 6 and 7 of the bit row take 100 -> 0 and 200 -> 1.
  EXPECT_EQ(bits[0], 0xFD);
  // Columns 2 and 3 are asked for, but the image is three pixels wide.
  EXPECT_EQ(NImageExportEx(image.get(), 2, 0, 2, 1, NPF_GRAY8, nullptr, nullptr, nullptr, 0, 2,
                           bitPlanes, 0, 0, NTrue),
            N_E_ARGUMENT_OUT_OF_RANGE);
}

}  // namespace

namespace {

// The image writers read any image row by row as 8-bit gray.
TEST(NImageCreateGrayscaleConversion, ConvertsEachRowIntoTheSameRow) {
  const ImagePtr image = CreateImage(NPF_GRAY1, 10, 2);
  // Bits are read from the highest down, so the rows begin with pixels 1, 0, 1, 0 and 0, 1, 1, 0.
  nraster::RowOf(Fields(image.get()), 0, 0)[0] = 0b1010'0000;
  nraster::RowOf(Fields(image.get()), 0, 1)[0] = 0b0110'0000;
  NByte row[10] = {};
  // One row buffer serves the whole image, so a caller must use its content before the next run
  // replaces it.
  void* const rows[] = {row};
  NPixelConversion* conversion = nullptr;
  ASSERT_EQ(nraster::NImageCreateGrayscaleConversion(image.get(), rows, &conversion), N_OK);
  // Each run converts one row and moves on to the next row of the source, writing again to the
  // start of the same buffer.
  ASSERT_EQ(NPixelConversionRun(conversion), N_OK);
  EXPECT_EQ(std::vector<NByte>(row, row + 4), (std::vector<NByte>{255, 0, 255, 0}));
  ASSERT_EQ(NPixelConversionRun(conversion), N_OK);
  EXPECT_EQ(std::vector<NByte>(row, row + 4), (std::vector<NByte>{0, 255, 255, 0}));
  // The caller owns the conversion object and releases it with its own free function.
  NPixelConversionFree(conversion);
  EXPECT_EQ(nraster::NImageCreateGrayscaleConversion(nullptr, rows, &conversion),
            N_E_ARGUMENT_NULL);
}

}  // namespace
