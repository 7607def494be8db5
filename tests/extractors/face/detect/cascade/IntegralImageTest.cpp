/*
 * Checks the integral image against direct sums over the padded picture, then at the limits of
 * 32-bit sums and sizes. The result is a flat array of (width + 2 * bx + 1) columns by (height + 2
 * * by + 1) rows, whose first row and column are zero. The caller owns the array, and the tests
 * hand it to a smart pointer at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "face/detect/cascade/IntegralImage.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::IntegralPtr;
using facetest::MakeGrayImage;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed call is
// recorded and the test goes on.
IntegralPtr Compute(HNImage hImage, NUInt bx, NUInt by) {
  NleIntegralEntry* integral = nullptr;
  EXPECT_EQ(NleComputeIntegralImage(hImage, bx, by, &integral), N_OK);
  return IntegralPtr(integral);
}

// Each side has 1 + 2 + 1 = 4 entries. The pixel lies at padded position (1, 1), and an entry
// excludes its own row and column, so 77 first appears at (2, 2).
TEST(IntegralImage, OnePixelWithUnitBordersFillsTheLowerRightCorner) {
  const auto image = MakeGrayImage(1, 1, {77});
  const IntegralPtr integral = Compute(image.get(), 1, 1);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(integral.get()[r * 4 + c], r >= 2 && c >= 2 ? 77u : 0u) << r << ", " << c;
    }
  }
}

// Entry (r, c) sums the padded pixels above and left of it, the padding being
// bx zero columns and by zero rows on every side.
TEST(IntegralImage, EveryEntrySumsThePaddedPixelsAboveAndLeft) {
  std::mt19937 rng(4110);
  std::uniform_int_distribution<int> size(1, 17), border(0, 6), padding(0, 5), pixel(0, 255);
  for (int round = 0; round < 60; ++round) {
    const NUInt width = size(rng), height = size(rng), bx = border(rng), by = border(rng);
    std::vector<uint8_t> pixels(std::size_t{width} * height);
    for (auto& p : pixels) p = static_cast<uint8_t>(pixel(rng));
    // The spare bytes at the end of each row must not enter the sums.
    const NUInt stride = width + padding(rng);
    const auto image = MakeGrayImage(width, height, pixels, stride);
    const IntegralPtr integral = Compute(image.get(), bx, by);
    const NUInt columns = width + 2 * bx + 1, rows = height + 2 * by + 1;
    for (NUInt r = 0; r < rows; ++r) {
      for (NUInt c = 0; c < columns; ++c) {
        NUInt sum = 0;
        // Border pixels are zero, so summing just the part inside the image is enough. For r at or
        // below by the loop is empty and the expected entry is 0.
        for (NUInt y = by; y < std::min(r, by + height); ++y) {
          for (NUInt x = bx; x < std::min(c, bx + width); ++x) sum += pixels[(y - by) * width + x - bx];
        }
        ASSERT_EQ(integral.get()[r * columns + c], sum)
            << width << " x " << height << " borders " << bx << ", " << by << " at " << r << ", " << c;
      }
    }
  }
}

// Past 2^31 the sums wrap; the corners of a rectangle still give its sum.
TEST(IntegralImage, SumsOfMoreThanTwoToThe31WrapAndRectanglesStayExact) {
  constexpr NUInt kSide = 3000;  // 9 million pixels of 255
  const auto image = MakeGrayImage(kSide, kSide, std::vector<uint8_t>(kSide * kSide, 255));
  const IntegralPtr integral = Compute(image.get(), 0, 0);
  const NUInt columns = kSide + 1;
  const auto entry = [&](NUInt r, NUInt c) { return integral.get()[NULong{r} * columns + c]; };
  EXPECT_EQ(entry(kSide, kSide), static_cast<NUInt>(NULong{255} * kSide * kSide));
  // The total lies above 2^31 = 2147483648, so it would turn negative if it were read as a signed
  // 32-bit number.
  EXPECT_EQ(entry(kSide, kSide), 2295000000u);
  const NUInt r = kSide - 10, c = kSide - 7;
  // Selects the last 10 rows and 7 columns, 70 pixels with the sum 17850. Unsigned arithmetic
  // works modulo 2^32, so intermediate results below zero do no harm.
  const NUInt rectangle = entry(r, c) - entry(r, kSide) - entry(kSide, c) + entry(kSide, kSide);
  EXPECT_EQ(rectangle, 255u * 10 * 7);
}

TEST(IntegralImage, RefusesBadArgumentsAndLeavesNoIntegral) {
  const auto gray = MakeGrayImage(2, 2, {1, 2, 3, 4});
  HNImage rgb = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 2, 2, 0, 0, 0, &rgb), N_OK);
  const facetest::ImagePtr rgbOwner(rgb);
  // Wrappers over one byte: the size is refused before any pixel is read.
  uint8_t pixel = 0;
  HNImage huge = nullptr;
  ASSERT_EQ(NImageCreateWrapper(NPF_GRAY8, 50000, 50000, 50000, 0, 0, &pixel, NFalse, &huge), N_OK);
  const facetest::ImagePtr hugeOwner(huge);
  HNImage large = nullptr;
  // 40001 x 40001 is about 1.6 billion entries, under the 2^31 limit, but at four bytes each they
  // need about 6.4 billion bytes, more than a 32-bit size can express. This reaches the allocation
  // failure and not the size check.
  ASSERT_EQ(NImageCreateWrapper(NPF_GRAY8, 40000, 40000, 40000, 0, 0, &pixel, NFalse, &large), N_OK);
  const facetest::ImagePtr largeOwner(large);

  struct Case {
    const char* name;
    HNImage image;
    NUInt border;
    bool withOut;
    NResult code;
    const char16_t* message;
    const char16_t* param;
  };
  // With both pointers null the image is reported first. The border of 0x80000000 doubles to 0 in
  // 32 bits and would pass for a 3 x 3 table, so the size has to be computed in a wider type.
  const Case cases[] = {
      {"null image", nullptr, 0, true, N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"both null", nullptr, 0, false, N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"null out", gray.get(), 0, false, N_E_ARGUMENT_NULL, u"ppIntegral is NULL", u"ppIntegral"},
      {"24 bits per pixel", rgb, 0, true, N_E_ARGUMENT,
       u"pImage is not an image of 8 bits per pixel", u"pImage"},
      {"over 2^31 entries", huge, 0, true, N_E_ARGUMENT,
       u"pImage is too large for an integral image", u"pImage"},
      {"borders past 2^31 entries", gray.get(), 0x80000000u, true, N_E_ARGUMENT,
       u"pImage is too large for an integral image", u"pImage"},
      {"block past 32 bits", large, 0, true, N_E_OUT_OF_MEMORY, u"Out of memory", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A non-null starting value makes it visible that a refused call resets the output to null;
    // the pointer is not dereferenced.
    NleIntegralEntry* integral = reinterpret_cast<NleIntegralEntry*>(&pixel);
    EXPECT_EQ(NleComputeIntegralImage(c.image, c.border, c.border, c.withOut ? &integral : nullptr),
              c.code);
    EXPECT_LAST_ERROR(c.code, c.message, c.param);
    if (c.withOut) {
      EXPECT_EQ(integral, nullptr);
    }
  }
}

}  // namespace
