/*
 * Exercises the functions that build images from caller memory or from other images, and those
 * that convert palettes and export pixels. Small inputs with known bytes go in, and the result is
 * read back by pixel, by plane or through the image's fields. Handles and palettes returned
 * through out pointers belong to the test, which mostly hands them to an owning type at once. Many
 * refusals probe rectangles that end just past an edge or whose 32-bit sum would wrap.
 */
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "NImageOperations.h"
#include "NMemory.h"
#include "NRgbImage.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

// The standard fixes the output of mt19937, so a given seed yields the same bytes on every run.
std::vector<NByte> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<NByte> bytes(count);
  for (NByte& byte : bytes) byte = static_cast<NByte>(random());
  return bytes;
}

TEST(NImageCreateFromData, CopiesACameraFrame) {
  // A row is 640 pixels of 3 bytes, which makes 1920 with no padding.
  const std::vector<NByte> frame = RandomBytes(1920 * 480, 1);
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateFromData(NPF_RGB24, 640, 480, 0, 0, 0, 1920, frame.data(), &hImage), N_OK);
  const ImagePtr image(hImage);
  EXPECT_EQ(image->type, NRgbImageTypeOf());
  EXPECT_EQ(Fields(hImage).stride, 1920u);
  // The image must own a copy: its plane lies elsewhere than the frame but holds the same bytes.
  EXPECT_NE(Fields(hImage).planes[0], frame.data());
  EXPECT_EQ(imagetest::PlaneBytes(hImage), frame);
}

TEST(NImageCreateFromData, RefusesPlanarWordsNullPixelsAndIndexedWithoutPalette) {
  const NByte pixels[16] = {};
  HNImage hImage = nullptr;
  // This function takes a single pixel pointer, which cannot describe the separate planes of a
  // planar format.
  EXPECT_EQ(NImageCreateFromData(NPF_PLANAR_RGB24, 2, 2, 0, 0, 0, 8, pixels, &hImage),
            N_E_ARGUMENT);
  EXPECT_EQ(NImageCreateFromData(NPF_GRAY8, 2, 2, 0, 0, 0, 8, nullptr, &hImage), N_E_ARGUMENT_NULL);
  const void* const planes[] = {pixels};
  // The stride and the pixels are acceptable here; what is lacking is the palette that an indexed
  // format needs.
  EXPECT_EQ(NImageCreateFromDataEx(NPF_INDEXED8, nullptr, nullptr, nullptr, 0, 2, 2, 0, 0, 0, 8,
                                   planes, &hImage),
            N_E_ARGUMENT);
  // A stride of 0 is too small for a row of two gray pixels.
  EXPECT_EQ(NImageCreateFromDataEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 2, 2, 0, 0, 0, 0,
                                   planes, &hImage),
            N_E_ARGUMENT);
  // One check serves all four calls: none of them may have written a handle.
  EXPECT_EQ(hImage, nullptr);
}

TEST(NImageCreateFromDataPart, StartsAtTheGivenPixel) {
  NByte pixels[4][8];
  for (int y = 0; y < 4; ++y) {
    // Each value encodes its own position, so a wrong offset shows which pixel was read instead.
    for (int x = 0; x < 8; ++x) pixels[y][x] = static_cast<NByte>(16 * y + x);
  }
  HNImage hImage = nullptr;
  // The part starts at column 5 of row 2 and ends exactly at the corner, as 5 + 3 = 8 and 2 + 2 =
  // 4. Its first pixel is 37 and its last, from column 7 of row 3, is 55.
  ASSERT_EQ(NImageCreateFromDataPart(NPF_GRAY8, 3, 2, 0, 0, 0, 8, pixels, 5, 2, &hImage), N_OK);
  const ImagePtr image(hImage);
  EXPECT_EQ(imagetest::PixelAt(hImage, 0, 0)[0], 16 * 2 + 5);
  EXPECT_EQ(imagetest::PixelAt(hImage, 2, 1)[0], 16 * 3 + 7);
}

TEST(NImageImport, ConvertsRgbToGray) {
  const std::vector<NByte> rgb = RandomBytes(4 * 3 * 3, 2);
  const void* const planes[] = {rgb.data()};
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageImport(NPF_GRAY8, 4, 3, 0, 0, 0, NPF_RGB24, 12, planes, &hImage), N_OK);
  const ImagePtr image(hImage);
  for (NUInt i = 0; i < 12; ++i) {
    const NByte* p = &rgb[3 * i];
    // The weights add up to 1000, and the 500 rounds to the nearest level. Pure red of 255 gives
    // 76245, then 76745 with the rounding term, and so 76.
    EXPECT_EQ(imagetest::PixelAt(hImage, i % 4, i / 4)[0],
              (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
  }
}

TEST(NImageImportEx, PlacesTheSourceRectangleInsideTheImage) {
  const NByte gray[2][2] = {{1, 2}, {3, 4}};
  const void* const planes[] = {gray};
  HNImage hImage = nullptr;
  // Placed at column 1, a width of 4 ends at 5, beyond the image's 4 columns.
  EXPECT_EQ(NImageImportEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 0, 0, 0, 1, 0, NPF_GRAY8,
                           nullptr, nullptr, nullptr, 0, 2, planes, 0, 0, 4, 2, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which a check of the plain sum would let through.
  EXPECT_EQ(NImageImportEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 0, 0, 0, 0xFFFFFFFFu, 0,
                           NPF_GRAY8, nullptr, nullptr, nullptr, 0, 2, planes, 0, 0, 2, 2, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // Takes column 1 of the source, the values 2 and 4, and puts it at column 2 from row 1 down.
  ASSERT_EQ(NImageImportEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 0, 0, 0, 2, 1, NPF_GRAY8,
                           nullptr, nullptr, nullptr, 0, 2, planes, 1, 0, 1, 2, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  EXPECT_EQ(imagetest::PixelAt(hImage, 2, 1)[0], 2);
  EXPECT_EQ(imagetest::PixelAt(hImage, 2, 2)[0], 4);
}

TEST(NImageCreateFromImage, ConvertsWithTheSourceSizeAndResolutions) {
  const ImagePtr source = CreateImage(NPF_GRAY8, 5, 2);
  std::mt19937 random(5);
  imagetest::FillRandom(source.get(), random);
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateFromImage(NPF_RGB24, 0, source.get(), &hImage), N_OK);
  const ImagePtr image(hImage);
  EXPECT_EQ(Fields(hImage).width, 5u);
  // No resolution is passed to the conversion, so the 96 has to come from the source image.
  EXPECT_EQ(Fields(hImage).vertResolution, 96.0f);
  const NByte gray = imagetest::PixelAt(source.get(), 4, 1)[0];
  EXPECT_EQ(imagetest::PixelAt(hImage, 4, 1), (std::vector<NByte>{gray, gray, gray}));
}

TEST(NImageCreateFromImagePart, TakesRectanglesThatEndAtTheSourceEdge) {
  const ImagePtr source = CreateImage(NPF_GRAY8, 6, 4);
  HNImage hImage = nullptr;
  // The rectangle touches both edges, as 2 + 4 = 6 and 1 + 3 = 4. One more column is refused
  // below.
  ASSERT_EQ(NImageCreateFromImagePart(NPF_GRAY8, 0, source.get(), 2, 1, 4, 3, &hImage), N_OK);
  NObjectFree(hImage);
  EXPECT_EQ(NImageCreateFromImagePart(NPF_GRAY8, 0, source.get(), 2, 1, 5, 3, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // The top edge plus the height of 2 wraps to 1 in 32 bits, and the call must still refuse it.
  EXPECT_EQ(NImageCreateFromImagePart(NPF_GRAY8, 0, source.get(), 2, 0xFFFFFFFFu, 1, 2, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageCreateFromImagePartEx2(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                                         0, 0, 1, 1, &hImage),
            N_E_ARGUMENT_NULL);
}

// An indexed image with duplicate entries and an index beyond its palette.
ImagePtr IndexedWithDuplicates() {
  // Entries 0 and 2 are the same colour, and the index 200 below lies beyond the three entries.
  // Code that looked colours up again, instead of copying indices, would change these pixels.
  const NByte palette[] = {10, 20, 30, 40, 50, 60, 10, 20, 30};
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, palette, 3, 4, 2, 0, 0, 0, &hImage),
            N_OK);
  const NByte indices[2][4] = {{0, 1, 2, 200}, {2, 2, 1, 0}};
  for (NUInt y = 0; y < 2; ++y) {
    // Rows are copied one at a time through RowOf, because the image chooses its own stride.
    std::memcpy(nraster::RowOf(Fields(hImage), 0, y), indices[y], 4);
  }
  return ImagePtr(hImage);
}

TEST(NImageClone, HoldsTheSameBytes) {
  const ImagePtr image = IndexedWithDuplicates();
  HNImage hClone = nullptr;
  ASSERT_EQ(NImageClone(image.get(), &hClone), N_OK);
  const ImagePtr clone(hClone);
  EXPECT_EQ(imagetest::PlaneBytes(hClone), imagetest::PlaneBytes(image.get()));
  EXPECT_EQ(Fields(hClone).paletteLength, 3u);
  // Three entries of three bytes make the 9 compared here.
  EXPECT_EQ(std::memcmp(Fields(hClone).palette, Fields(image.get()).palette, 9), 0);
  EXPECT_EQ(Fields(hClone).stride, Fields(image.get()).stride);
}

TEST(NImageCrop, KeepsIndicesAndPalette) {
  const ImagePtr image = IndexedWithDuplicates();
  HNImage hCrop = nullptr;
  EXPECT_EQ(NImageCrop(image.get(), 1, 0, 3, 2, nullptr), N_E_ARGUMENT_NULL);
  ASSERT_EQ(NImageCrop(image.get(), 1, 0, 3, 2, &hCrop), N_OK);
  const ImagePtr crop(hCrop);
  EXPECT_EQ(Fields(hCrop).paletteLength, 3u);
  EXPECT_EQ(std::memcmp(Fields(hCrop).palette, Fields(image.get()).palette, 9), 0);
  for (NUInt y = 0; y < 2; ++y) {
    // The crop starts at column 1, hence the + 1. Row 0 must hold 1, 2, 200 and row 1 must hold 2,
    // 1, 0, with the out-of-range index unchanged.
    EXPECT_EQ(std::memcmp(nraster::RowOf(Fields(hCrop), 0, y),
                          nraster::RowOf(Fields(image.get()), 0, y) + 1, 3),
              0);
  }
}

// Owns the palette a call returns and frees it even when an assertion leaves the test early. The
// 99s are marks that show whether the call wrote to a field.
struct PaletteOut {
  void* palette = nullptr;
  NUInt length = 99;
  NBool match = 99;
  ~PaletteOut() { NFree(palette); }
};

TEST(NImageConvertPalette, GivesRampTableOrNothing) {
  PaletteOut ramp;
  ASSERT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_GRAY8, nullptr, nullptr,
                                 nullptr, 0, &ramp.palette, &ramp.length, &ramp.match),
            N_OK);
  ASSERT_EQ(ramp.length, 16u);
  EXPECT_EQ(ramp.match, NFalse);
  for (NUInt i = 0; i < 16; ++i) {
    // Sixteen gray levels spread evenly over 0 to 255 lie 17 apart: entry 1 is 17 and entry 15 is
    // 255.
    for (NUInt c = 0; c < 3; ++c) EXPECT_EQ(static_cast<NByte*>(ramp.palette)[3 * i + c], 17 * i);
  }

  const std::vector<NByte> big = RandomBytes(200 * 3, 3);
  PaletteOut table;
  // The 200 source colours cannot fit in 16 entries, yet the call succeeds with a full table of
  // 16, in which entry 8 is light gray.
  ASSERT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_INDEXED8, nullptr, nullptr,
                                 big.data(), 200, &table.palette, &table.length, &table.match),
            N_OK);
  ASSERT_EQ(table.length, 16u);
  const NByte lightGray[3] = {192, 192, 192};
  EXPECT_EQ(std::memcmp(static_cast<NByte*>(table.palette) + 8 * 3, lightGray, 3), 0);

  PaletteOut none;
  ASSERT_EQ(NImageConvertPalette(NPF_RGB24, nullptr, nullptr, NPF_GRAY8, nullptr, nullptr, nullptr,
                                 0, &none.palette, &none.length, &none.match),
            N_OK);
  EXPECT_EQ(none.palette, nullptr);
  EXPECT_EQ(none.length, 0u);
  // An RGB destination needs no palette. The pointer and the length are reset, but the match flag
  // keeps its starting mark.
  EXPECT_EQ(none.match, 99);
}

TEST(NImageConvertPalette, ChecksOutPointersAndTheSourcePalette) {
  PaletteOut out;
  const NByte entries[6] = {};
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_GRAY8, nullptr, nullptr,
                                 nullptr, 0, &out.palette, nullptr, &out.match),
            N_E_ARGUMENT_NULL);
  // A 1-bit index reaches two entries, so a length of 3 is out of range. The array holds just two
  // entries, so the length must be refused before the colours are read.
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_INDEXED1, nullptr, nullptr,
                                 entries, 3, &out.palette, &out.length, &out.match),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_INDEXED1, nullptr, nullptr,
                                 nullptr, 0, &out.palette, &out.length, &out.match),
            N_E_ARGUMENT);
  // A gray source has no palette, so a length of 2 without one is refused as well.
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_GRAY8, nullptr, nullptr,
                                 nullptr, 2, &out.palette, &out.length, &out.match),
            N_E_ARGUMENT);
}

// An exported palette and its flag export an image into indexed memory.
TEST(NImageExportPalette, ExportsAGrayImageIntoIndexedMemory) {
  const ImagePtr image = CreateImage(NPF_GRAY8, 4, 1);
  const NByte gray[4] = {0, 7, 128, 255};
  std::memcpy(Fields(image.get()).planes[0], gray, 4);
  PaletteOut out;
  ASSERT_EQ(NImageExportPalette(image.get(), NPF_INDEXED8, nullptr, nullptr, &out.palette,
                                &out.length, &out.match),
            N_OK);
  NByte indices[4] = {};
  void* const planes[] = {indices};
  // The palette, its length and the match flag go in just as NImageExportPalette returned them,
  // since they describe one conversion together.
  ASSERT_EQ(NImageExportEx(image.get(), 0, 0, 4, 1, NPF_INDEXED8, nullptr, nullptr, out.palette,
                           out.length, 4, planes, 0, 0, out.match),
            N_OK);
  // Each index equals its gray value, so for these pixels the exported palette must be used as a
  // table in which level 128 is entry 128.
  EXPECT_EQ(std::memcmp(indices, gray, 4), 0);
}

}  // namespace
