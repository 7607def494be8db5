/*
 * Checks reading and writing of single pixels in packed, whole-byte, planar and indexed formats,
 * through the general calls, the index calls and the grayscale, RGB and monochrome ones. Many
 * tests write by one route and look by another, comparing the raw bytes that Row reaches with what
 * the calls report, so that a mistake shared by getter and setter cannot hide. A colour set on an
 * indexed image is stored as the index of its nearest palette entry, and that choice is compared
 * with a fresh palette search after each kind of palette change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "NGrayscaleImage.h"
#include "NMonochromeImage.h"
#include "NRgbImage.h"
#include "imaging/image/ImageTestSupport.h"
#include "pixels/Palettes.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;
using imagetest::PixelAt;

// Points into the image's own plane, so a write through it changes the image without any pixel
// call. Formats that are not planar keep everything in plane 0, hence the default.
NByte* Row(HNImage hImage, NUInt y, NUInt plane = 0) {
  return nraster::RowOf(Fields(hImage), plane, y);
}

// Where pixel x of a row of pixels narrower than a byte sits.
struct PackedCase {
  NPixelFormat pixelFormat;
  NUInt x;
  // The plain sample value, not shifted to its place in the byte.
  NByte value;
  // Counted from the start of the row; the mask below covers the pixel's bits within this byte.
  std::size_t byte;
  NByte mask;
};

class PackedPixelTest : public ::testing::TestWithParam<PackedCase> {};

// Two backgrounds are needed: over 0x00 a neighbouring bit wrongly set shows up, over 0xFF one
// wrongly cleared.
TEST_P(PackedPixelTest, ChangesOnlyThePixelsBits) {
  const PackedCase& c = GetParam();
  const ImagePtr image = CreateImage(c.pixelFormat, 16, 2);
  for (const NByte background : {NByte{0x00}, NByte{0xFF}}) {
    std::memset(Row(image.get(), 1), background, Fields(image.get()).stride);
    ASSERT_EQ(NImageSetPixel(image.get(), c.x, 1, &c.value), N_OK);
    for (std::size_t i = 0; i < Fields(image.get()).stride; ++i) {
      // Outside the pixel's byte the mask is 0, so the whole byte must keep the background. The
      // loop runs to the stride and so covers row padding as well.
      const NByte changed = i == c.byte ? c.mask : 0;
      EXPECT_EQ(Row(image.get(), 1)[i] & ~changed, background & ~changed) << i;
    }
    EXPECT_EQ(PixelAt(image.get(), c.x, 1), std::vector<NByte>{c.value});
  }
}

// Pixels fill a byte from its high bits down. At 1 bit, pixel 3 is 0x80 >> 3 = 0x10. At 2 bits,
// pixel 5 is the second of byte 5 / 4 = 1, so its mask is 0xC0 >> 2 = 0x30. At 4 bits, pixel 7 is
// the low half of byte 3. The second row writes a 0, which must clear a bit that the 0xFF
// background has set.
INSTANTIATE_TEST_SUITE_P(Table, PackedPixelTest,
                         ::testing::Values(PackedCase{NPF_GRAY1, 3, 1, 0, 0x10},
                                           PackedCase{NPF_GRAY1, 3, 0, 0, 0x10},
                                           PackedCase{NPF_GRAY1, 15, 1, 1, 0x01},
                                           PackedCase{imagetest::kGray2, 2, 2, 0, 0x0C},
                                           PackedCase{imagetest::kGray2, 5, 1, 1, 0x30},
                                           PackedCase{imagetest::kGray4, 0, 9, 0, 0xF0},
                                           PackedCase{imagetest::kGray4, 1, 6, 0, 0x0F},
                                           PackedCase{imagetest::kGray4, 7, 15, 3, 0x0F}));

TEST(NImageSetPixel, RefusesASubByteValueBeyondItsBits) {
  const ImagePtr image = CreateImage(imagetest::kGray4, 4, 1);
  // Four bits hold 0 to 15, so 16 is the smallest value that does not fit.
  const NByte tooLarge = 16;
  EXPECT_EQ(NImageSetPixel(image.get(), 0, 0, &tooLarge), N_E_ARGUMENT);
}

TEST(NImagePixel, ChecksValueAndCoordinatesInOrder) {
  const ImagePtr image = CreateImage(NPF_GRAY8, 4, 3);
  NByte value = 0;
  // Both coordinates are out of range as well; the null error shows that the pointer is tested
  // before them.
  EXPECT_EQ(NImageGetPixel(image.get(), 9, 9, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pValue is NULL", u"pValue");
  // Coordinates count from 0, so the width 4 itself is the first x refused, and likewise the
  // height 3 for y below.
  EXPECT_EQ(NImageSetPixel(image.get(), 4, 0, &value), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"x is greater than or equal to image width", u"x");
  EXPECT_EQ(NImageGetPixel(image.get(), 0, 3, &value), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(testsupport::LastParamName(), u"y");
  EXPECT_EQ(NImageGetPixel(nullptr, 0, 0, &value), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage");
}

TEST(NImagePixel, WholePixelsAreCopiedAtTheirOffset) {
  const ImagePtr image = CreateImage(imagetest::kGray16, 3, 2);
  const NByte value[2] = {0x34, 0x12};
  ASSERT_EQ(NImageSetPixel(image.get(), 2, 1, value), N_OK);
  // Pixel 2 of a 16-bit row starts at byte 2 * 2 = 4, and the two bytes are stored in the order
  // they were given.
  EXPECT_EQ(Row(image.get(), 1)[4], 0x34);
  EXPECT_EQ(Row(image.get(), 1)[5], 0x12);
  EXPECT_EQ(PixelAt(image.get(), 2, 1), (std::vector<NByte>{0x34, 0x12}));
}

TEST(NImagePixel, PlanarPixelsTakeOneSampleFromEachPlane) {
  const ImagePtr image = CreateImage(NPF_PLANAR_RGB24, 5, 2);
  // A different sample in each plane makes a mixed-up plane order visible in the value read back.
  for (NUInt p = 0; p < 3; ++p) Row(image.get(), 1, p)[3] = static_cast<NByte>(10 + p);
  EXPECT_EQ(PixelAt(image.get(), 3, 1), (std::vector<NByte>{10, 11, 12}));
  const NByte value[3] = {7, 8, 9};
  ASSERT_EQ(NImageSetPixel(image.get(), 4, 0, value), N_OK);
  for (NUInt p = 0; p < 3; ++p) EXPECT_EQ(Row(image.get(), 0, p)[4], 7 + p);
}

TEST(NImagePixel, IndexedPixelsReadEntriesAndSetTheNearest) {
  HNImage hImage = nullptr;
  // Only 4 of the 16 entries a 4-bit index can address, which leaves indices 4 to 15 without a
  // colour.
  const NByte palette[] = {0, 0, 0, 250, 0, 0, 0, 250, 0, 250, 0, 0};
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED4, nullptr, nullptr, palette, 4, 4, 1, 0, 0, 0, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  Row(hImage, 0)[0] = 0x2F;  // pixel 0 index 2, pixel 1 index 15 (beyond the palette)
  EXPECT_EQ(PixelAt(hImage, 0, 0), (std::vector<NByte>{0, 250, 0}));
  // An index past the palette reads as black and still succeeds, since PixelAt expects N_OK.
  EXPECT_EQ(PixelAt(hImage, 1, 0), (std::vector<NByte>{0, 0, 0}));
  // (240, 5, 5) is nearest to entries 1 and 3 alike: the lower index wins.
  const NByte reddish[3] = {240, 5, 5};
  ASSERT_EQ(NImageSetPixel(hImage, 1, 0, reddish), N_OK);
  // Pixel 1 is the low half of the byte, which goes from F to 1; the 2 of pixel 0 must survive.
  EXPECT_EQ(Row(hImage, 0)[0], 0x21);
}

// Setting a colour remembers its nearest entry per thread; every way the
// palette can change (an entry set, the palette replaced, bytes written in
// place as recolouring does, another image's palette in between) must give
// the search's own answer on the next call, repeated colours included.
TEST(NImagePixel, IndexedPixelsFollowEveryChangeOfThePalette) {
  // The fixed seed gives the same palettes and colours on every run, so a failure can be repeated.
  std::mt19937 random(51);
  const auto randomBytes = [&random](std::size_t count) {
    std::vector<NByte> bytes(count);
    for (NByte& byte : bytes) byte = static_cast<NByte>(random());
    return bytes;
  };
  const std::vector<NByte> palette = randomBytes(3 * 256);
  HNImage hImage = nullptr;
  HNImage hOther = nullptr;
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, palette.data(), 256, 8, 1, 0, 0, 0,
                           &hImage),
            N_OK);
  const ImagePtr image(hImage);
  const std::vector<NByte> otherPalette = randomBytes(3 * 16);
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, otherPalette.data(), 16, 8, 1, 0, 0,
                           0, &hOther),
            N_OK);
  const ImagePtr other(hOther);
  const std::vector<NByte> colors = randomBytes(3 * 64);
  // Sets 64 colours twice over and compares each stored index with a search of the palette as it
  // is at that moment. The second pass repeats every colour after others have been set in between.
  // A failed ASSERT leaves only this lambda, so the loop over the changes goes on to the next one.
  const auto expectSearchesAnswers = [&](HNImage target) {
    const NImage& fields = Fields(target);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t c = 0; c < colors.size(); c += 3) {
        NInt expected = -1;
        ASSERT_EQ(NPaletteFindNearestEntry(fields.palette, NPF_RGB24, &colors[c],
                                           fields.paletteLength, &expected),
                  N_OK);
        ASSERT_EQ(NImageSetPixel(target, 3, 0, &colors[c]), N_OK);
        ASSERT_EQ(Row(target, 0)[3], expected) << "colour " << c / 3 << ", pass " << pass;
      }
    }
  };
  const struct {
    const char* change;
    // A plain function pointer takes only lambdas without captures, so the images and colours are
    // passed in. The changes pile up on one image and their order matters: entry 200 must be set
    // before the palette is cut to 40 entries, after which that index would be out of range.
    void (*apply)(HNImage image, HNImage other, const std::vector<NByte>& colors);
  } kChanges[] = {
      {"none", [](HNImage, HNImage, const std::vector<NByte>&) {}},
      {"entry 200 set to the first colour",
       [](HNImage image, HNImage, const std::vector<NByte>& colors) {
         ASSERT_EQ(NImageSetPaletteEntry(image, 200, colors.data()), N_OK);
       }},
      {"entry 7 written in place as the second colour",
       [](HNImage image, HNImage, const std::vector<NByte>& colors) {
         // Writes entry 7, at byte 3 * 7 = 21, straight into the palette memory; no library call
         // takes part that could notice the change.
         std::memcpy(static_cast<NByte*>(Fields(image).palette) + 3 * 7, &colors[3], 3);
       }},
      {"another image set in between",
       [](HNImage, HNImage other, const std::vector<NByte>& colors) {
         // The same first colour is looked up in a different, 16-entry palette, so an answer kept
         // by colour alone would be wrong for the first image afterwards.
         ASSERT_EQ(NImageSetPixel(other, 0, 0, colors.data()), N_OK);
       }},
      {"palette replaced by its first 40 entries",
       [](HNImage image, HNImage, const std::vector<NByte>&) {
         // Copied out first, so that the call is not handed a pointer into the very palette it
         // replaces.
         const std::vector<NByte> head(static_cast<const NByte*>(Fields(image).palette),
                                       static_cast<const NByte*>(Fields(image).palette) + 3 * 40);
         ASSERT_EQ(NImageSetPalette(image, head.data(), 40), N_OK);
       }},
  };
  for (const auto& change : kChanges) {
    SCOPED_TRACE(change.change);
    change.apply(hImage, hOther, colors);
    expectSearchesAnswers(hImage);
  }
  // The second image comes last, right after 128 sets on the first one, with the same colours but
  // another palette.
  expectSearchesAnswers(hOther);
}

TEST(NImageIndex, ReadsAndWritesIndicesWithinThePalette) {
  HNImage hImage = nullptr;
  // With a length but no colours given, the palette has 5 entries, and indices are limited by that
  // length rather than by the 256 values a byte holds.
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, nullptr, 5, 3, 2, 0, 0, 0, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 3, 2);
  NUInt index = 0;
  EXPECT_EQ(NImageSetIndex(hImage, 1, 1, 5), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageSetIndex(rgb.get(), 1, 1, 0), N_E_INVALID_OPERATION);
  EXPECT_EQ(NImageGetIndex(rgb.get(), 1, 1, &index), N_E_INVALID_OPERATION);
  EXPECT_EQ(NImageGetIndex(hImage, 1, 1, nullptr), N_E_ARGUMENT_NULL);
  // The image is 3 pixels wide, so x = 3 is the first one outside.
  EXPECT_EQ(NImageGetIndex(hImage, 3, 1, &index), N_E_ARGUMENT_OUT_OF_RANGE);
  ASSERT_EQ(NImageSetIndex(hImage, 2, 1, 4), N_OK);
  ASSERT_EQ(NImageGetIndex(hImage, 2, 1, &index), N_OK);
  EXPECT_EQ(index, 4u);
  EXPECT_EQ(Row(hImage, 1)[2], 4);
}

TEST(SubtypePixels, AddressOnePixelDirectly) {
  const ImagePtr gray = CreateImage(NPF_GRAY8, 3, 2);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 3, 2);
  const ImagePtr mono = CreateImage(NPF_GRAY1, 16, 2);
  ASSERT_EQ(NGrayscaleImageSetPixel(gray.get(), 2, 1, 99), N_OK);
  EXPECT_EQ(Row(gray.get(), 1)[2], 99);
  const NByte color[3] = {1, 2, 3};
  ASSERT_EQ(NRgbImageSetPixel(rgb.get(), 1, 1, color), N_OK);
  // Pixel 1 of an RGB24 row starts at byte 3.
  EXPECT_EQ(std::memcmp(Row(rgb.get(), 1) + 3, color, 3), 0);
  // The 16 one-bit pixels take two bytes; clearing them lets the whole first byte be compared
  // after one pixel is set.
  std::memset(Row(mono.get(), 0), 0, 2);
  // Any nonzero value would do as true: 5 must set the single bit 0x80 >> 3 = 0x10, and it reads
  // back as NTrue rather than 5.
  ASSERT_EQ(NMonochromeImageSetPixel(mono.get(), 3, 0, 5), N_OK);
  EXPECT_EQ(Row(mono.get(), 0)[0], 0x10);

  NByte grayValue = 0;
  NByte rgbValue[3] = {};
  NBool monoValue = NFalse;
  ASSERT_EQ(NGrayscaleImageGetPixel(gray.get(), 2, 1, &grayValue), N_OK);
  ASSERT_EQ(NRgbImageGetPixel(rgb.get(), 1, 1, rgbValue), N_OK);
  ASSERT_EQ(NMonochromeImageGetPixel(mono.get(), 3, 0, &monoValue), N_OK);
  EXPECT_EQ(grayValue, 99);
  EXPECT_EQ(std::memcmp(rgbValue, color, 3), 0);
  EXPECT_EQ(monoValue, NTrue);
}

TEST(SubtypePixels, TestSubtypeOutPointerAndCoordinates) {
  const ImagePtr gray = CreateImage(NPF_GRAY8, 3, 2);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 3, 2);
  NByte value = 0;
  // The handle is a valid image of another subtype, which counts as a wrong argument just like a
  // foreign object would.
  EXPECT_EQ(NGrayscaleImageGetPixel(rgb.get(), 0, 0, &value), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage");
  EXPECT_EQ(NGrayscaleImageGetPixel(gray.get(), 0, 0, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NRgbImageSetPixel(rgb.get(), 0, 0, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NGrayscaleImageSetPixel(gray.get(), 3, 0, 1), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(testsupport::LastParamName(), u"x");
  EXPECT_EQ(NMonochromeImageSetPixel(gray.get(), 0, 0, 1), N_E_ARGUMENT);
}

}  // namespace
