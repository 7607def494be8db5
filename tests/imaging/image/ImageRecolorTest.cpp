/*
 * Checks two ways of showing an image in other colours. RasterLibGetGrayscaleColorWrapperEx gives
 * an indexed view whose palette is a colour ramp over the gray image's own pixels, and
 * RasterLibRecolorImage gives either such a sharing view or a converted copy, depending on its two
 * flags. Whether pixels are shared is seen by comparing plane pointers, and in two tests by
 * changing the source and reading the change through the view. The source has to outlive a view,
 * because the view does not own the pixels.
 */
#include <gtest/gtest.h>

#include "NGrayscaleImage.h"
#include "RasterLib.h"
#include "imaging/image/ImageTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

// A failed call is recorded without stopping the test, and the caller still gets three bytes to
// compare.
std::vector<NByte> Entry(HNImage hImage, NUInt index) {
  std::vector<NByte> entry(3);
  EXPECT_EQ(NImageGetPaletteEntry(hImage, index, entry.data()), N_OK);
  return entry;
}

// Makes a 4 by 3 image where min is the sample shown as black and max the one shown as white; min
// may be the larger, which inverts the image. The resolutions 1 and 2 differ from each other, so a
// test can tell that a view took over the right one.
ImagePtr GrayImage(NByte min, NByte max) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreateEx(NPF_GRAY8, &min, &max, nullptr, 0, 4, 3, 0, 1, 2, &hImage), N_OK);
  return ImagePtr(hImage);
}

TEST(RasterLibGetGrayscaleColorWrapperEx, TestsTheHandleAndTheFormat) {
  HNImage hView = nullptr;
  EXPECT_EQ(RasterLibGetGrayscaleColorWrapperEx(nullptr, nullptr, nullptr, &hView),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage");
  const HNObject other = imagetest::CreateOtherObject();
  EXPECT_EQ(RasterLibGetGrayscaleColorWrapperEx(other, nullptr, nullptr, &hView), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage");
  // A bare handle, not an ImagePtr, so it has to be freed by hand.
  NObjectFree(other);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 2, 2);
  EXPECT_EQ(RasterLibGetGrayscaleColorWrapperEx(rgb.get(), nullptr, nullptr, &hView), N_E_ARGUMENT);
  const ImagePtr gray16 = CreateImage(imagetest::kGray16, 2, 2);
  EXPECT_EQ(RasterLibGetGrayscaleColorWrapperEx(gray16.get(), nullptr, nullptr, &hView),
            N_E_ARGUMENT);
  // None of the refused calls may have stored a handle.
  EXPECT_EQ(hView, nullptr);
}

TEST(RasterLibGetGrayscaleColorWrapperEx, ShowsGrayThroughAColourRampOverTheSamePixels) {
  const ImagePtr gray = GrayImage(0, 255);
  const NByte first[3] = {0, 0, 255};
  const NByte second[3] = {255, 255, 0};
  HNImage hView = nullptr;
  ASSERT_EQ(RasterLibGetGrayscaleColorWrapperEx(gray.get(), first, second, &hView), N_OK);
  // Declared after the source, the view is destroyed before it, while the pixels it shares still
  // exist.
  const ImagePtr view(hView);
  EXPECT_EQ(Fields(hView).pixelFormat, NPF_INDEXED8);
  EXPECT_EQ(Fields(hView).planes[0], Fields(gray.get()).planes[0]);
  EXPECT_EQ(Fields(hView).ownsPixels, NFalse);
  EXPECT_EQ(Fields(hView).horzResolution, 1.0f);
  EXPECT_EQ(Entry(hView, 0), std::vector<NByte>(first, first + 3));
  EXPECT_EQ(Entry(hView, 255), std::vector<NByte>(second, second + 3));
  // At level 128 of 255 red and green have risen from 0 to 128, and blue has fallen from 255 to
  // 255 - 128 = 127.
  EXPECT_EQ(Entry(hView, 128), (std::vector<NByte>{128, 128, 127}));
  ASSERT_EQ(NGrayscaleImageSetPixel(gray.get(), 3, 2, 77), N_OK);
  NUInt index = 0;
  ASSERT_EQ(NImageGetIndex(hView, 3, 2, &index), N_OK);
  // The sample written to the gray image is the index read in the view, as both use the same byte.
  EXPECT_EQ(index, 77u);
}

TEST(RasterLibGetGrayscaleColorWrapperEx, RunsTheRampBackwardsForAnInvertedImage) {
  const ImagePtr gray = GrayImage(255, 0);
  HNImage hView = nullptr;
  ASSERT_EQ(RasterLibGetGrayscaleColorWrapperEx(gray.get(), nullptr, nullptr, &hView), N_OK);
  const ImagePtr view(hView);
  // With no colours given the ramp runs from black to white. Here 255 is the black end, so entry i
  // is 255 - i: entry 0 is white and entry 1 is 254.
  EXPECT_EQ(Entry(hView, 0), std::vector<NByte>(3, 255));
  EXPECT_EQ(Entry(hView, 255), std::vector<NByte>(3, 0));
  EXPECT_EQ(Entry(hView, 1), std::vector<NByte>(3, 254));
}

TEST(RasterLibGetGrayscaleColorWrapperEx, WrapsSubByteGrayWithPalettesOfTheSameWidth) {
  const ImagePtr gray = CreateImage(imagetest::kGray2, 5, 2);
  HNImage hView = nullptr;
  ASSERT_EQ(RasterLibGetGrayscaleColorWrapperEx(gray.get(), nullptr, nullptr, &hView), N_OK);
  const ImagePtr view(hView);
  // The view reads the same packed bits, so its indices must be as wide as the gray samples.
  EXPECT_EQ(Fields(hView).pixelFormat, imagetest::kIndexed2);
  EXPECT_EQ(Fields(hView).paletteLength, 4u);
  // Two bits give levels 0 to 3, and level 2 is 2 * 255 / 3 = 170.
  EXPECT_EQ(Entry(hView, 2), std::vector<NByte>(3, 170));
}

TEST(RasterLibGetGrayscaleColorWrapperEx, RefusesARangeItCannotShow) {
  // The range 16 to 235 is neither 0 to 255 nor its reverse, the two that the tests above show as
  // ramps.
  const ImagePtr gray = GrayImage(16, 235);
  HNImage hView = nullptr;
  EXPECT_EQ(RasterLibGetGrayscaleColorWrapperEx(gray.get(), nullptr, nullptr, &hView),
            N_E_ARGUMENT);
}

TEST(RasterLibRecolorImage, WithoutFlagsGivesAConvertedCopyWithDefaultValues) {
  const ImagePtr gray = GrayImage(0, 255);
  const NByte levels[4] = {0, 1, 128, 255};
  std::memcpy(Fields(gray.get()).planes[0], levels, 4);
  // White for the minimum and black for the maximum ask for a negative.
  const NByte white = 255, black = 0;
  HNImage hNegative = nullptr;
  ASSERT_EQ(
      RasterLibRecolorImage(gray.get(), NPF_GRAY8, &white, &black, NFalse, NFalse, &hNegative),
      N_OK);
  const ImagePtr negative(hNegative);
  EXPECT_NE(Fields(hNegative).planes[0], Fields(gray.get()).planes[0]);
  // Both start with values other than the expected ones, so the calls must really store them.
  NByte min = 1, max = 0;
  ASSERT_EQ(NGrayscaleImageGetMinValue(hNegative, &min), N_OK);
  ASSERT_EQ(NGrayscaleImageGetMaxValue(hNegative, &max), N_OK);
  // The copy has the default range, so the negative lies in the samples themselves: level 1
  // becomes 254 and 128 becomes 127.
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 255);
  for (NUInt x = 0; x < 4; ++x) {
    EXPECT_EQ(imagetest::PixelAt(hNegative, x, 0)[0], 255 - levels[x]);
  }
}

TEST(RasterLibRecolorImage, SharesWhenAskedAndItCan) {
  const ImagePtr gray = GrayImage(16, 235);
  HNImage hImage = nullptr;
  // The same format and values: a view.
  const NByte min = 16, max = 235;
  ASSERT_EQ(RasterLibRecolorImage(gray.get(), NPF_GRAY8, &min, &max, NTrue, NFalse, &hImage), N_OK);
  EXPECT_EQ(Fields(hImage).planes[0], Fields(gray.get()).planes[0]);
  // Freed by hand because the next calls reuse the variable for their result.
  NObjectFree(hImage);
  // A gray range that no palette order can show: refused, or converted.
  EXPECT_EQ(
      RasterLibRecolorImage(gray.get(), NPF_INDEXED8, nullptr, nullptr, NTrue, NFalse, &hImage),
      N_E_ARGUMENT);
  // With the two flags swapped the same request succeeds, but through new pixels instead of a
  // view.
  ASSERT_EQ(
      RasterLibRecolorImage(gray.get(), NPF_INDEXED8, nullptr, nullptr, NFalse, NTrue, &hImage),
      N_OK);
  EXPECT_NE(Fields(hImage).planes[0], Fields(gray.get()).planes[0]);
  EXPECT_EQ(Fields(hImage).pixelFormat, NPF_INDEXED8);
  NObjectFree(hImage);
}

TEST(RasterLibRecolorImage, RecoloursAnIndexedImageThroughItsPalette) {
  const NByte palette[] = {0, 0, 0, 255, 255, 255};
  HNImage hIndexed = nullptr;
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, palette, 2, 3, 1, 0, 0, 0, &hIndexed),
            N_OK);
  const ImagePtr indexed(hIndexed);
  const NByte blue[3] = {0, 0, 255};
  const NByte yellow[3] = {255, 255, 0};
  HNImage hView = nullptr;
  // Black and white are the ends of the ramp, so they turn into exactly blue and yellow. Only the
  // palette differs; the indices stay shared.
  ASSERT_EQ(RasterLibRecolorImage(hIndexed, NPF_INDEXED8, blue, yellow, NTrue, NTrue, &hView),
            N_OK);
  const ImagePtr view(hView);
  EXPECT_EQ(Fields(hView).planes[0], Fields(hIndexed).planes[0]);
  EXPECT_EQ(Entry(hView, 0), std::vector<NByte>(blue, blue + 3));
  EXPECT_EQ(Entry(hView, 1), std::vector<NByte>(yellow, yellow + 3));
  ASSERT_EQ(NImageSetIndex(hIndexed, 2, 0, 1), N_OK);
  // The index was changed in the source after the view was made, yet the view shows the new
  // colour.
  EXPECT_EQ(imagetest::PixelAt(hView, 2, 0), std::vector<NByte>(yellow, yellow + 3));
}

TEST(RasterLibRecolorImage, ChecksItsArguments) {
  const ImagePtr gray = GrayImage(0, 255);
  HNImage hImage = nullptr;
  EXPECT_EQ(RasterLibRecolorImage(nullptr, NPF_GRAY8, nullptr, nullptr, 0, 0, &hImage),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(RasterLibRecolorImage(gray.get(), NPF_GRAY8, nullptr, nullptr, 0, 0, nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(RasterLibRecolorImage(gray.get(), 0, nullptr, nullptr, 0, 0, &hImage), N_E_ARGUMENT);
  // One-bit gray holds only 0 and 1, so 2 cannot be a minimum.
  const NByte tooLarge = 2;
  EXPECT_EQ(RasterLibRecolorImage(gray.get(), NPF_GRAY1, &tooLarge, nullptr, 0, 0, &hImage),
            N_E_ARGUMENT);
}

}  // namespace
