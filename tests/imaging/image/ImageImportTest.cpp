/*
 * Exercises the creators that fill a new image with a copy of existing pixels, taken from raw
 * memory or from another image, whole or in part and with or without a format change. Test data
 * comes from fixed seeds or from values that encode their own position, so an expected pixel can
 * be computed beside the call. A table pairs the longer creator forms with simpler calls and
 * compares the two results through ExpectSameImage. The last part follows palettes: cloning and
 * cropping keep them with their indices, and a converted or exported palette goes back to the
 * caller, who frees it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NImageOperations.h"
#include "NMemory.h"
#include "NRgbImage.h"
#include "imaging/image/ImageTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

// The seed is fixed, so each run sees the same bytes and a failure can be repeated. Each draw of
// 32 bits is cut to its low 8.
std::vector<NByte> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<NByte> bytes(count);
  for (NByte& byte : bytes) byte = static_cast<NByte>(random());
  return bytes;
}

TEST(NImageCreateFromData, CopiesACameraFrame) {
  // 640 pixels of 3 bytes make 1920, already a multiple of 4. The image therefore needs no
  // padding, and its plane can be compared with the frame as one block.
  const std::vector<NByte> frame = RandomBytes(1920 * 480, 1);
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreateFromData(NPF_RGB24, 640, 480, 0, 0, 0, 1920, frame.data(), &hImage), N_OK);
  const ImagePtr image(hImage);
  EXPECT_EQ(image->type, NRgbImageTypeOf());
  EXPECT_EQ(Fields(hImage).stride, 1920u);
  // A different address shows that the pixels were copied, so the frame may go away before the
  // image does.
  EXPECT_NE(Fields(hImage).planes[0], frame.data());
  EXPECT_EQ(imagetest::PlaneBytes(hImage), frame);
}

TEST(NImageCreateFromData, RefusesPlanarWordsNullPixelsAndIndexedWithoutPalette) {
  const NByte pixels[16] = {};
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreateFromData(NPF_PLANAR_RGB24, 2, 2, 0, 0, 0, 8, pixels, &hImage),
            N_E_ARGUMENT);
  EXPECT_EQ(NImageCreateFromData(NPF_GRAY8, 2, 2, 0, 0, 0, 8, nullptr, &hImage), N_E_ARGUMENT_NULL);
  const void* const planes[] = {pixels};
  EXPECT_EQ(NImageCreateFromDataEx(NPF_INDEXED8, nullptr, nullptr, nullptr, 0, 2, 2, 0, 0, 0, 8,
                                   planes, &hImage),
            N_E_ARGUMENT);
  // A source stride of 0 is refused. The 0 before the resolutions is the new image's stride and
  // does ask for a default.
  EXPECT_EQ(NImageCreateFromDataEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 2, 2, 0, 0, 0, 0,
                                   planes, &hImage),
            N_E_ARGUMENT);
  EXPECT_EQ(hImage, nullptr);
}

TEST(NImageCreateFromDataPart, StartsAtTheGivenPixel) {
  NByte pixels[4][8];
  for (int y = 0; y < 4; ++y) {
    // The value names its pixel, 16 times the row plus the column, so a wrong start shows which
    // pixel was taken instead.
    for (int x = 0; x < 8; ++x) pixels[y][x] = static_cast<NByte>(16 * y + x);
  }
  HNImage hImage = nullptr;
  // The 3 x 2 part at column 5, row 2 ends exactly at the corner of the 8 x 4 source. Its first
  // pixel is 37 and its last, at (2, 1), comes from (7, 3) and is 55.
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
  // Source rows are 4 times 3 = 12 bytes, equal to the stride, so pixel i starts at byte 3 * i
  // with no padding to skip. The expected gray uses weights that add up to 1000, and the 500
  // rounds to nearest: pure red of 255 gives 76245 + 500, divided to 76.
  for (NUInt i = 0; i < 12; ++i) {
    const NByte* p = &rgb[3 * i];
    EXPECT_EQ(imagetest::PixelAt(hImage, i % 4, i / 4)[0],
              (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
  }
}

TEST(NImageImportEx, PlacesTheSourceRectangleInsideTheImage) {
  const NByte gray[2][2] = {{1, 2}, {3, 4}};
  const void* const planes[] = {gray};
  HNImage hImage = nullptr;
  // At column 1 a rectangle 4 wide would end at 5 in an image 4 wide. It also reaches past the 2 x
  // 2 source array, so the refusal has to come before any copying.
  EXPECT_EQ(NImageImportEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 0, 0, 0, 1, 0, NPF_GRAY8,
                           nullptr, nullptr, nullptr, 0, 2, planes, 0, 0, 4, 2, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would look like a rectangle that fits.
  EXPECT_EQ(NImageImportEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 4, 4, 0, 0, 0, 0xFFFFFFFFu, 0,
                           NPF_GRAY8, nullptr, nullptr, nullptr, 0, 2, planes, 0, 0, 2, 2, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // Takes the right column of the source, values 2 and 4, and puts it at column 2 from row 1 down.
  // The two pixels land at (2, 1) and (2, 2).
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
  EXPECT_EQ(Fields(hImage).vertResolution, 96.0f);
  // The last pixel of the last row, so a wrong row length or stride in either image would show.
  // Gray to RGB repeats the value in all three channels.
  const NByte gray = imagetest::PixelAt(source.get(), 4, 1)[0];
  EXPECT_EQ(imagetest::PixelAt(hImage, 4, 1), (std::vector<NByte>{gray, gray, gray}));
}

TEST(NImageCreateFromImagePart, TakesRectanglesThatEndAtTheSourceEdge) {
  const ImagePtr source = CreateImage(NPF_GRAY8, 6, 4);
  HNImage hImage = nullptr;
  // 2 + 4 = 6 and 1 + 3 = 4 meet the source's width and height exactly, the largest rectangle
  // allowed from that corner. One more column is refused, and so is a top of 0xFFFFFFFF, whose sum
  // with the height of 2 would wrap to 1.
  ASSERT_EQ(NImageCreateFromImagePart(NPF_GRAY8, 0, source.get(), 2, 1, 4, 3, &hImage), N_OK);
  NObjectFree(hImage);
  EXPECT_EQ(NImageCreateFromImagePart(NPF_GRAY8, 0, source.get(), 2, 1, 5, 3, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageCreateFromImagePart(NPF_GRAY8, 0, source.get(), 2, 0xFFFFFFFFu, 1, 2, &hImage),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageCreateFromImagePartEx2(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                                         0, 0, 1, 1, &hImage),
            N_E_ARGUMENT_NULL);
}

// Two images are the same apart from their resolutions: format, values,
// palette, size, stride, pixel rows, and whose pixels they are.
void ExpectSameImage(HNImage hActual, HNImage hExpected) {
  const NImage& actual = Fields(hActual);
  const NImage& expected = Fields(hExpected);
  // These are ASSERTs because the comparisons below take their sizes from one image and read both.
  // A failure returns from this helper alone, and the calling test goes on.
  ASSERT_EQ(hActual->type, hExpected->type);
  ASSERT_EQ(actual.pixelFormat, expected.pixelFormat);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  ASSERT_EQ(actual.stride, expected.stride);
  // The size of a minimum or maximum value depends on the format, so one size serves both images
  // once their formats are known to be equal.
  const std::size_t valueSize = nraster::FieldsOf(actual).PixelValueSize();
  EXPECT_EQ(std::memcmp(actual.minValue, expected.minValue, valueSize), 0);
  EXPECT_EQ(std::memcmp(actual.maxValue, expected.maxValue, valueSize), 0);
  ASSERT_EQ(actual.paletteLength, expected.paletteLength);
  // An image without a palette may hold a null pointer here, which must not reach memcmp.
  if (actual.paletteLength != 0) {
    EXPECT_EQ(std::memcmp(actual.palette, expected.palette, 3 * actual.paletteLength), 0);
  }
  // Row by row, over the pixel bytes alone, because the padding up to the stride is not part of
  // the picture. Plane 0 is enough for the single-plane formats in the table below.
  for (NUInt y = 0; y < actual.height; ++y) {
    EXPECT_EQ(std::memcmp(nraster::RowOf(actual, 0, y), nraster::RowOf(expected, 0, y),
                          imagetest::RowBytes(hActual)),
              0)
        << "row " << y;
  }
  EXPECT_EQ(actual.ownsPixels, expected.ownsPixels);
  // Wrappers must point at the same memory. Images that own their pixels have blocks of their own,
  // so their addresses are not compared.
  if (!actual.ownsPixels) {
    EXPECT_EQ(actual.planes[0], expected.planes[0]);
  }
}

// Each thin creator makes what the form it forwards to makes from the same
// arguments, with the resolutions it was given or the source's.
TEST(ImageCreators, ExFormsMakeWhatTheirTwinsMake) {
  const ImagePtr source = CreateImage(NPF_RGB24, 5, 3);  // 72 x 96 ppi
  std::mt19937 random(13);
  imagetest::FillRandom(source.get(), random);
  const HNImage hSource = source.get();
  NByte pixels[4][8];
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) pixels[y][x] = static_cast<NByte>(16 * y + x);
  }
  void* const planes[] = {pixels};
  const void* const dataPlanes[] = {pixels};
  // Points straight at row 2, column 5. A creator without a start position then reads the same
  // pixels as a part creator given 5 and 2.
  const void* const dataFromCorner[] = {&pixels[2][5]};
  const NByte palette[] = {0, 0, 0, 90, 30, 200, 255, 255, 0, 255, 255, 255};

  using Creator = std::function<NResult(HNImage*)>;
  // The resolutions stand in the table because a twin may take the source's instead: the first row
  // is given 300 x 150 while its twin keeps 72 x 96.
  const struct {
    const char* name;
    Creator create;
    Creator twin;
    float horzResolution;
    float vertResolution;
  } cases[] = {
      {"NImageCreateFromImageEx",
       [&](HNImage* p) { return NImageCreateFromImageEx(NPF_GRAY8, 0, 300, 150, hSource, p); },
       [&](HNImage* p) { return NImageCreateFromImage(NPF_GRAY8, 0, hSource, p); }, 300, 150},
      {"NImageCreateFromImageEx2 without values",
       [&](HNImage* p) {
         // Null values and a null palette ask for the defaults, and the resolutions are the
         // source's own, so this must equal the shortest form in all respects.
         return NImageCreateFromImageEx2(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 0, 72, 96,
                                         hSource, p);
       },
       [&](HNImage* p) { return NImageCreateFromImage(NPF_GRAY8, 0, hSource, p); }, 72, 96},
      {"NImageCreateFromImageEx2 with a palette",
       [&](HNImage* p) {
         return NImageCreateFromImageEx2(NPF_INDEXED8, nullptr, nullptr, palette, 4, 0, 300, 150,
                                         hSource, p);
       },
       [&](HNImage* p) {
         // The twin names the whole source, 5 x 3 from the corner, as its rectangle.
         return NImageCreateFromImagePartEx2(NPF_INDEXED8, nullptr, nullptr, palette, 4, 0, 300,
                                             150, hSource, 0, 0, 5, 3, p);
       },
       300, 150},
      {"NImageCreateFromImagePartEx",
       [&](HNImage* p) {
         return NImageCreateFromImagePartEx(NPF_GRAY8, 0, 300, 150, hSource, 1, 1, 3, 2, p);
       },
       [&](HNImage* p) { return NImageCreateFromImagePart(NPF_GRAY8, 0, hSource, 1, 1, 3, 2, p); },
       300, 150},
      {"NImageCreateFromDataPartEx",
       [&](HNImage* p) {
         return NImageCreateFromDataPartEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 3, 2, 0, 300,
                                           150, 8, dataPlanes, 5, 2, p);
       },
       [&](HNImage* p) {
         return NImageCreateFromDataPart(NPF_GRAY8, 3, 2, 0, 300, 150, 8, pixels, 5, 2, p);
       },
       300, 150},
      {"NImageCreateFromDataPartEx with a palette",
       [&](HNImage* p) {
         // The indices taken run from 37 to 55, far past the 4 palette entries, and the call must
         // still succeed.
         return NImageCreateFromDataPartEx(NPF_INDEXED8, nullptr, nullptr, palette, 4, 3, 2, 0, 300,
                                           150, 8, dataPlanes, 5, 2, p);
       },
       [&](HNImage* p) {
         return NImageCreateFromDataEx(NPF_INDEXED8, nullptr, nullptr, palette, 4, 3, 2, 0, 300,
                                       150, 8, dataFromCorner, p);
       },
       300, 150},
      {"NImageCreateWrapperForPart",
       [&](HNImage* p) {
         // Both forms borrow the same array, so the comparison also covers the address of the
         // first pixel, 2 * 8 + 5 bytes in.
         return NImageCreateWrapperForPart(NPF_GRAY8, 3, 2, 8, 300, 150, pixels, 5, 2, p);
       },
       [&](HNImage* p) {
         return NImageCreateWrapperForPartEx(NPF_GRAY8, nullptr, nullptr, nullptr, 0, 3, 2, 8, 300,
                                             150, planes, 5, 2, p);
       },
       300, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HNImage hImage = nullptr;
    HNImage hTwin = nullptr;
    ASSERT_EQ(c.create(&hImage), N_OK);
    // Held before the twin is made, so the first image is released even if the second creator
    // fails and ends the test.
    const ImagePtr image(hImage);
    ASSERT_EQ(c.twin(&hTwin), N_OK);
    const ImagePtr twin(hTwin);
    ExpectSameImage(hImage, hTwin);
    EXPECT_EQ(Fields(hImage).horzResolution, c.horzResolution);
    EXPECT_EQ(Fields(hImage).vertResolution, c.vertResolution);
  }
}

// An indexed image with duplicate entries and an index beyond its palette.
ImagePtr IndexedWithDuplicates() {
  // Entries 0 and 2 are the same colour. Code that went through colours instead of indices could
  // turn a 2 into a 0, and the comparisons of bytes would catch it.
  const NByte palette[] = {10, 20, 30, 40, 50, 60, 10, 20, 30};
  HNImage hImage = nullptr;
  // EXPECT instead of ASSERT, since an ASSERT returns without a value and this function has one to
  // return.
  EXPECT_EQ(NImageCreateEx(NPF_INDEXED8, nullptr, nullptr, palette, 3, 4, 2, 0, 0, 0, &hImage),
            N_OK);
  const NByte indices[2][4] = {{0, 1, 2, 200}, {2, 2, 1, 0}};
  for (NUInt y = 0; y < 2; ++y) {
    // Copied a row at a time, because the rows of the image lie a stride apart and not necessarily
    // one after the other.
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
  // 3 entries of 3 bytes. The duplicate entry has to survive, so the palette may not be compacted.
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
    // The crop starts at column 1, which is one byte in for 8-bit indices. The 200 in the first
    // row must come through unchanged although the palette ends at 2.
    EXPECT_EQ(std::memcmp(nraster::RowOf(Fields(hCrop), 0, y),
                          nraster::RowOf(Fields(image.get()), 0, y) + 1, 3),
              0);
  }
}

// Receives what the palette functions hand out and frees it at the end of the scope. The two 99s
// are values the calls would not produce, so a test can tell a written result from an untouched
// one.
struct PaletteOut {
  void* palette = nullptr;
  NUInt length = 99;
  NBool match = 99;
  ~PaletteOut() { NFree(palette); }
};

TEST(NImageConvertPalette, GivesRampTableOrNothing) {
  PaletteOut ramp;
  // A gray source gives a ramp that spreads 16 entries evenly over 0 to 255, a step of 17: entry
  // 15 is 17 * 15 = 255.
  ASSERT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_GRAY8, nullptr, nullptr,
                                 nullptr, 0, &ramp.palette, &ramp.length, &ramp.match),
            N_OK);
  ASSERT_EQ(ramp.length, 16u);
  EXPECT_EQ(ramp.match, NFalse);
  for (NUInt i = 0; i < 16; ++i) {
    for (NUInt c = 0; c < 3; ++c) EXPECT_EQ(static_cast<NByte*>(ramp.palette)[3 * i + c], 17 * i);
  }

  const std::vector<NByte> big = RandomBytes(200 * 3, 3);
  PaletteOut table;
  // 200 source entries cannot fit the 16 of a 4-bit index, so the built-in colour table is
  // expected instead. Its entry 8, at byte 24, is the light gray checked below.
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
  // A target format without a palette gets a null pointer and length 0, while the match flag is
  // left unwritten.
  EXPECT_EQ(none.match, 99);
}

TEST(NImageConvertPalette, ChecksOutPointersAndTheSourcePalette) {
  PaletteOut out;
  const NByte entries[6] = {};
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_GRAY8, nullptr, nullptr,
                                 nullptr, 0, &out.palette, nullptr, &out.match),
            N_E_ARGUMENT_NULL);
  // A 1-bit index reaches 2 entries, so 3 is refused. The array holds just 2, so the length must
  // be checked before the entries are read.
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_INDEXED1, nullptr, nullptr,
                                 entries, 3, &out.palette, &out.length, &out.match),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageConvertPalette(NPF_INDEXED4, nullptr, nullptr, NPF_INDEXED1, nullptr, nullptr,
                                 nullptr, 0, &out.palette, &out.length, &out.match),
            N_E_ARGUMENT);
  // A length of 2 with no palette behind it is refused, here for a gray source that has no use for
  // one.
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
  // Must come before the pixel export, which takes this palette, its length and the match flag as
  // input.
  ASSERT_EQ(NImageExportPalette(image.get(), NPF_INDEXED8, nullptr, nullptr, &out.palette,
                                &out.length, &out.match),
            N_OK);
  NByte indices[4] = {};
  void* const planes[] = {indices};
  ASSERT_EQ(NImageExportEx(image.get(), 0, 0, 4, 1, NPF_INDEXED8, nullptr, nullptr, out.palette,
                           out.length, 4, planes, 0, 0, out.match),
            N_OK);
  // The indices equal the gray values themselves: with 256 entries to fill, gray 128 sits at index
  // 128.
  EXPECT_EQ(std::memcmp(indices, gray, 4), 0);
}

}  // namespace
