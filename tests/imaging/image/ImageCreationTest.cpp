/*
 * Pins down how images come into being: by allocating pixels, by wrapping memory the caller
 * already has, and by wrapping a rectangle of another image. A parameterised table feeds
 * NImageCreate sizes, strides and resolutions with strides and result codes worked out by hand,
 * and the single tests after it read the new image's fields directly through Fields. Created
 * images pass to an ImagePtr or to NObjectFree, while the refused calls also check what is left in
 * the out handle. That differs by function: NImageCreate clears the handle on a bad argument, the
 * wrapper creators leave it as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NGrayscaleImage.h"
#include "NMemory.h"
#include "NMonochromeImage.h"
#include "NRgbImage.h"
#include "imaging/image/ImageTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

// One row of the table. The name becomes the suffix of the test name, so it has to be unique and
// made of letters and digits. Rows that expect a failure put 0 in expectedStride, which is read on
// N_OK alone.
struct CreateCase {
  const char* name;
  NPixelFormat pixelFormat;
  NUInt width;
  NUInt height;
  // Zero asks for the default stride, the row bytes rounded up to a multiple of 4. Any other value
  // is kept as given if the row fits in it.
  NUInt stride;
  float horzResolution;
  NResult expected;
  NUInt expectedStride;
};

class NImageCreateTest : public ::testing::TestWithParam<CreateCase> {};

TEST_P(NImageCreateTest, ChecksItsArgumentsAndPadsTheDefaultStride) {
  const CreateCase& c = GetParam();
  // The handle starts out on a live object, so the NULL check after a failure proves that the call
  // wrote to it. Starting from nullptr would pass even if the call had left the handle alone.
  HNImage hImage = imagetest::CreateOtherObject();
  HNImage other = hImage;
  const NResult result =
      NImageCreate(c.pixelFormat, c.width, c.height, c.stride, c.horzResolution, 0.0f, &hImage);
  ASSERT_EQ(result, c.expected);
  if (result == N_OK) {
    EXPECT_EQ(Fields(hImage).stride, c.expectedStride);
    EXPECT_EQ(Fields(hImage).ownsPixels, NTrue);
    NObjectFree(hImage);
  } else {
    // A failure inside the constructor leaves no image and a NULL handle.
    EXPECT_EQ(hImage, nullptr);
  }
  // The call overwrites the handle without releasing the object it held, so the second copy of the
  // pointer is what frees it, on success and on failure alike.
  NObjectFree(other);
}

// NaN compares false with everything, so a plain "less than zero" test would let it through. The
// row that uses this value needs a check that refuses NaN as well.
constexpr float kNaNResolution = std::numeric_limits<float>::quiet_NaN();

// The default strides follow from the row bits: 33 one-bit pixels take 5 bytes and pad to 8, and 5
// pixels of 24 bits take 15 and pad to 16. A given stride of 5 for a 4-byte row is not rounded.
// InvalidWordTestedFirst has a bad format and a zero width, so its code shows which is checked
// first. A row of 0xFFFFFFFF bytes fits in 32 bits, but padding it gives 2^32. With a stride of
// 0xFFFFFFF0 the same row fails for being longer than its stride.
INSTANTIATE_TEST_SUITE_P(
    Table, NImageCreateTest,
    ::testing::Values(
        CreateCase{"Gray8Width1", NPF_GRAY8, 1, 1, 0, 0.0f, N_OK, 4},
        CreateCase{"Gray1Width33", NPF_GRAY1, 33, 2, 0, 0.0f, N_OK, 8},
        CreateCase{"Rgb24Width5", NPF_RGB24, 5, 2, 0, 0.0f, N_OK, 16},
        CreateCase{"GivenStrideKept", NPF_GRAY8, 4, 2, 5, 0.0f, N_OK, 5},
        CreateCase{"StrideBelowRow", NPF_GRAY8, 4, 1, 3, 0.0f, N_E_ARGUMENT, 0},
        CreateCase{"WidthZero", NPF_GRAY8, 0, 1, 0, 0.0f, N_E_ARGUMENT_OUT_OF_RANGE, 0},
        CreateCase{"HeightZero", NPF_GRAY8, 1, 0, 0, 0.0f, N_E_ARGUMENT_OUT_OF_RANGE, 0},
        CreateCase{"InvalidWordTestedFirst", 0, 0, 1, 0, 0.0f, N_E_ARGUMENT, 0},
        CreateCase{"NegativeResolution", NPF_GRAY8, 1, 1, 0, -1.0f, N_E_ARGUMENT_OUT_OF_RANGE, 0},
        CreateCase{"NaNResolution", NPF_GRAY8, 1, 1, 0, kNaNResolution, N_E_ARGUMENT_OUT_OF_RANGE,
                   0},
        // Sizes that wrapped in 32 bits: the row of 2^29 8-bit pixels is 2^32
        // bits, the plane of 8 such rows 2^32 bytes.
        CreateCase{"PlaneOf4GiB", NPF_GRAY8, 1u << 29, 8, 0, 0.0f, N_E_ARGUMENT_OUT_OF_RANGE, 0},
        CreateCase{"RowOf4GiB", NPF_RGB32_ALPHA, 1u << 30, 1, 0, 0.0f, N_E_ARGUMENT_OUT_OF_RANGE,
                   0},
        CreateCase{"DefaultStrideOf4GiB", NPF_GRAY8, 0xFFFFFFFFu, 1, 0, 0.0f,
                   N_E_ARGUMENT_OUT_OF_RANGE, 0},
        CreateCase{"GivenStrideBelowHugeRow", NPF_GRAY8, 0xFFFFFFFFu, 1, 0xFFFFFFF0u, 0.0f,
                   N_E_ARGUMENT, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NImageCreate, NullOutHandleGivesMinus11) {
  EXPECT_EQ(NImageCreate(NPF_GRAY8, 1, 1, 0, 0.0f, 0.0f, nullptr), N_E_ARGUMENT_NULL);
}

TEST(NImageCreate, ChoosesTheSubtypeByTheExactWord) {
  // The GRAY8 word with one more bit set gets the general image type, as do the formats without a
  // subtype here. A choice made on part of the word would give that row the grayscale type.
  const struct {
    NPixelFormat pixelFormat;
    HNType type;
  } cases[] = {{NPF_GRAY1, NMonochromeImageTypeOf()}, {NPF_GRAY8, NGrayscaleImageTypeOf()},
               {NPF_RGB24, NRgbImageTypeOf()},        {NPF_GRAY8 | 0x20000000u, NImageTypeOf()},
               {imagetest::kGray4, NImageTypeOf()},   {NPF_INDEXED8, NImageTypeOf()}};
  for (const auto& c : cases) {
    const ImagePtr image = CreateImage(c.pixelFormat, 2, 2);
    EXPECT_EQ(image->type, c.type) << std::hex << c.pixelFormat;
    // The subtypes must still count as images, since functions that take an image handle accept
    // them too.
    EXPECT_TRUE(NTypeIsInstanceOfTypeInternal(NImageTypeOf(), image.get()));
  }
}

TEST(NImageCreate, CopiesTheGivenValuesAndFieldsInOrder) {
  // The pairs differ on purpose (16 and 235, 7 and 3, 300 and 150), so two arguments stored in
  // each other's place fail the test.
  const NByte min = 16;
  const NByte max = 235;
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateEx(NPF_GRAY8, &min, &max, nullptr, 0, 7, 3, 0, 300.0f, 150.0f, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  const NImage& fields = Fields(hImage);
  EXPECT_EQ(fields.pixelFormat, NPF_GRAY8);
  EXPECT_EQ(*static_cast<NByte*>(fields.minValue), 16);
  EXPECT_EQ(*static_cast<NByte*>(fields.maxValue), 235);
  EXPECT_EQ(fields.palette, nullptr);
  EXPECT_EQ(fields.paletteLength, 0u);
  EXPECT_EQ(fields.width, 7u);
  EXPECT_EQ(fields.height, 3u);
  // 7 pixels of one byte, padded to the next multiple of 4.
  EXPECT_EQ(fields.stride, 8u);
  EXPECT_EQ(fields.horzResolution, 300.0f);
  EXPECT_EQ(fields.vertResolution, 150.0f);
  EXPECT_NE(fields.planes[0], nullptr);
  EXPECT_EQ(fields.planes[1], nullptr);
}

TEST(NImageCreateEx, GivesAnIndexedImageWithoutPaletteTheColourTable) {
  HNImage hImage = nullptr;
  // A null palette with length 0 asks for the built-in table. The same null with a length above 0
  // gives zeros instead, as a later test shows.
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED4, nullptr, nullptr, nullptr, 0, 3, 3, 0, 0, 0, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  const NByte colourTable[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  ASSERT_EQ(Fields(hImage).paletteLength, 16u);
  EXPECT_EQ(std::memcmp(Fields(hImage).palette, colourTable, sizeof colourTable), 0);
}

TEST(NImageCreateEx, RefusesPaletteLengthsOutsideTheCapacity) {
  // Room for 17 entries, one more than a 4-bit index can address, so the longest length in the
  // table still describes real memory.
  const NByte palette[17 * 3] = {};
  // With a palette pointer given, an indexed format needs at least one entry and no more than its
  // index can reach, here 16. A gray format has room for none, so a single entry is already too
  // many.
  const struct {
    NPixelFormat pixelFormat;
    NUInt length;
  } cases[] = {{NPF_INDEXED4, 0}, {NPF_INDEXED4, 17}, {NPF_GRAY8, 1}};
  for (const auto& c : cases) {
    HNImage hImage = nullptr;
    EXPECT_EQ(
        NImageCreateEx(c.pixelFormat, nullptr, nullptr, palette, c.length, 2, 2, 0, 0, 0, &hImage),
        N_E_ARGUMENT_OUT_OF_RANGE)
        << std::hex << c.pixelFormat << " " << c.length;
    EXPECT_EQ(hImage, nullptr);
  }
}

TEST(NImageCreateEx, ZeroFillsAPaletteGivenOnlyByItsLength) {
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, nullptr, 3, 2, 2, 0, 0, 0, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  ASSERT_EQ(Fields(hImage).paletteLength, 3u);
  const NByte zeros[9] = {};
  EXPECT_EQ(std::memcmp(Fields(hImage).palette, zeros, sizeof zeros), 0);
}

TEST(NImageCreateWrapper, RefusesWhatItCannotWrapAndLeavesTheHandle) {
  NByte pixels[64] = {};
  // The rows in turn: a planar format, which one pixel pointer cannot describe; null pixels; a
  // zero stride, for which a wrapper has no default because the layout is the caller's; and an
  // indexed format without a palette.
  const struct {
    NPixelFormat pixelFormat;
    void* pixels;
    NUInt stride;
    NResult expected;
  } cases[] = {{NPF_PLANAR_RGB24, pixels, 8, N_E_ARGUMENT},
               {NPF_GRAY8, nullptr, 8, N_E_ARGUMENT_NULL},
               {NPF_GRAY8, pixels, 0, N_E_ARGUMENT},
               {NPF_INDEXED8, pixels, 8, N_E_ARGUMENT}};
  for (const auto& c : cases) {
    HNImage hImage = imagetest::CreateOtherObject();
    HNImage before = hImage;
    EXPECT_EQ(NImageCreateWrapper(c.pixelFormat, 4, 4, c.stride, 0, 0, c.pixels, NFalse, &hImage),
              c.expected);
    // Unlike NImageCreate, a refused wrapper leaves the old handle in place.
    EXPECT_EQ(hImage, before);
    NObjectFree(before);
  }
}

TEST(NImageCreateWrapper, BorrowsOrOwnsThePixels) {
  // Borrowed: the image leaves the block alone, so freeing it here is the
  // only free (a double free or a leak fails under the sanitizers).
  NByte borrowed[16] = {7};
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateWrapper(NPF_GRAY8, 4, 4, 4, 0, 0, borrowed, NFalse, &hImage), N_OK);
  EXPECT_EQ(Fields(hImage).planes[0], borrowed);
  EXPECT_EQ(Fields(hImage).ownsPixels, NFalse);
  NObjectFree(hImage);
  // Read after the image is gone, so the block must have outlived it unchanged.
  EXPECT_EQ(borrowed[0], 7);

  // Owned: the image frees the block with NFree; a wrapper that could not be
  // made leaves it with the caller.
  void* owned = nullptr;
  ASSERT_EQ(NAlloc(16, &owned), N_OK);
  // The zero width makes this call fail although ownership was offered. The next call wraps the
  // same block, which would be freed memory if the failure had released it.
  EXPECT_EQ(NImageCreateWrapper(NPF_GRAY8, 0, 4, 4, 0, 0, owned, NTrue, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  ASSERT_EQ(NImageCreateWrapper(NPF_GRAY8, 4, 4, 4, 0, 0, owned, NTrue, &hImage), N_OK);
  EXPECT_EQ(Fields(hImage).ownsPixels, NTrue);
  // Releases the image and the block together, so no NFree of the block follows.
  NObjectFree(hImage);
}

TEST(NImageCreateWrapper, RefusesPlanesThatTogetherPass32Bits) {
  NByte pixels[8] = {};
  HNImage hImage = nullptr;
  // 8 bytes times 2^30 rows is 2^33 bytes in one plane. The array holds just 8 bytes, so the size
  // has to be refused before a pixel is touched.
  EXPECT_EQ(NImageCreateWrapper(NPF_GRAY8, 8, 1u << 30, 8, 0, 0, pixels, NFalse, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  void* const planes[3] = {pixels, pixels, pixels};
  // One plane takes 2 times 2^30, or 2^31 bytes, which fits in 32 bits. The three together take 3
  // times 2^31, so a check made plane by plane would miss it.
  EXPECT_EQ(NImageCreateWrapperEx(NPF_PLANAR_RGB24, nullptr, nullptr, nullptr, 0, 1, 1u << 30, 2, 0,
                                  0, planes, NFalse, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
}

TEST(NImageCreateWrapperEx, ChecksStridePlanesAndPalette) {
  NByte pixels[16] = {};
  void* const planes[] = {pixels};
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreateWrapperEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 0, 0, 0, planes,
                                  NFalse, &hImage),
            N_E_ARGUMENT);
  EXPECT_EQ(NImageCreateWrapperEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 4, 0, 0, nullptr,
                                  NFalse, &hImage),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageCreateWrapperEx(NPF_INDEXED8, nullptr, nullptr, nullptr, 0, 4, 4, 4, 0, 0, planes,
                                  NFalse, &hImage),
            N_E_ARGUMENT);
  // A missing plane inside the array is a bad argument, while a missing array gives the NULL code.
  // Ownership is offered over a stack array here, so a failed call must not free the planes.
  void* const withNull[3] = {pixels, nullptr, pixels};
  EXPECT_EQ(NImageCreateWrapperEx(NPF_PLANAR_RGB24, nullptr, nullptr, nullptr, 0, 4, 4, 4, 0, 0,
                                  withNull, NTrue, &hImage),
            N_E_ARGUMENT);
  EXPECT_EQ(hImage, nullptr);
}

TEST(NImageCreateWrapperForPartEx, StartsOnAByteOnly) {
  NByte pixels[4 * 8] = {};
  void* const planes[] = {pixels};
  HNImage hImage = nullptr;
  // In a 1-bit format pixel 3 lies inside a byte, and a plane pointer cannot start there. Column 8
  // in the next call begins a byte.
  EXPECT_EQ(NImageCreateWrapperForPartEx(NPF_GRAY1, nullptr, nullptr, nullptr, 0, 8, 2, 4, 0, 0,
                                         planes, 3, 1, &hImage),
            N_E_ARGUMENT);
  ASSERT_EQ(NImageCreateWrapperForPartEx(NPF_GRAY1, nullptr, nullptr, nullptr, 0, 8, 2, 4, 0, 0,
                                         planes, 8, 1, &hImage),
            N_OK);
  // Row 1 times the stride of 4, plus 8 pixels of one bit, which is 1 byte: offset 5.
  EXPECT_EQ(Fields(hImage).planes[0], pixels + 1 * 4 + 1);
  EXPECT_EQ(Fields(hImage).ownsPixels, NFalse);
  NObjectFree(hImage);
}

TEST(NImageCreateWrapperForImagePart, SharesThePixelsWithinTheSource) {
  const ImagePtr source = CreateImage(NPF_INDEXED8, 10, 6);
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateWrapperForImagePart(source.get(), 4, 2, 6, 4, &hImage), N_OK);
  const ImagePtr part(hImage);
  EXPECT_EQ(Fields(hImage).planes[0], static_cast<NByte*>(Fields(source.get()).planes[0]) +
                                          2 * Fields(source.get()).stride + 4);
  EXPECT_EQ(Fields(hImage).stride, Fields(source.get()).stride);
  // The part takes over the resolutions that CreateImage gave the source.
  EXPECT_EQ(Fields(hImage).horzResolution, 72.0f);
  EXPECT_EQ(Fields(hImage).vertResolution, 96.0f);
  // Its own copy of the palette.
  EXPECT_NE(Fields(hImage).palette, Fields(source.get()).palette);
  EXPECT_EQ(std::memcmp(Fields(hImage).palette, Fields(source.get()).palette, 256 * 3), 0);
  // Written through the source at (5, 3) and read through the part at (1, 1), since the part
  // begins at (4, 2). The value arrives because both use the same pixels.
  ASSERT_EQ(NImageSetIndex(source.get(), 5, 3, 77), N_OK);
  NUInt index = 0;
  ASSERT_EQ(NImageGetIndex(hImage, 1, 1, &index), N_OK);
  EXPECT_EQ(index, 77u);
}

TEST(NImageCreateWrapperForImagePart, RefusesRectanglesOutsideTheSource) {
  const ImagePtr source = CreateImage(NPF_GRAY8, 10, 6);
  HNImage hImage = nullptr;
  // Columns 4 to 10 of a source 10 wide: 4 + 7 = 11 is one too many. The next call fails the same
  // way in height, with 1 + 6 = 7 against 6 rows.
  EXPECT_EQ(NImageCreateWrapperForImagePart(source.get(), 4, 0, 7, 6, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageCreateWrapperForImagePart(source.get(), 0, 1, 10, 6, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // The sum wrapped in 32 bits.
  EXPECT_EQ(NImageCreateWrapperForImagePart(source.get(), 0xFFFFFFFFu, 0, 2, 6, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageCreateWrapperForImagePart(nullptr, 0, 0, 1, 1, &hImage), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hSrcImage is NULL", u"hSrcImage");
  // A live object of another type gives N_E_ARGUMENT, whereas a null source gives the NULL code.
  // The message and the parameter name are checked with the code.
  const HNObject other = imagetest::CreateOtherObject();
  EXPECT_EQ(NImageCreateWrapperForImagePartEx(other, 0, 0, 1, 1, 0, 0, &hImage), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hSrcImage type is not the one that is expected", u"hSrcImage");
  NObjectFree(other);
  EXPECT_EQ(hImage, nullptr);
}

}  // namespace
