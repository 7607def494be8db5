/*
 * Checks the functions that read an image's properties, both the values they give and the way they
 * refuse bad arguments. One table of getters, wrapped to a common signature, goes through the same
 * sequence of bad and good calls. Further tests compare what the getters read with images of known
 * format and size, interleaved and planar, and with images of the gray, RGB and monochrome
 * subtypes. The last test reads the type records that tie those subtypes to their parent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NGrayscaleImage.h"
#include "NMonochromeImage.h"
#include "NRgbImage.h"
#include "imaging/image/ImageTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

// Each accessor called with a handle and with or without an out pointer.
using Accessor = std::function<NResult(HNImage, bool withOut)>;

// Adapts a getter that writes through a T pointer to Accessor. T cannot be deduced from get, so
// callers name it, as in Getter<NUInt>(NImageGetWidth).
template <typename T, typename Get>
Accessor Getter(Get get) {
  return [get](HNImage hImage, bool withOut) {
    // Four elements leave room for getters that write one value per channel, such as the minimum
    // of an RGB image. The value read is dropped; only the result code is returned.
    T value[4] = {};
    return get(hImage, withOut ? value : nullptr);
  };
}

// NImageGetPlanes is not in the table because its error names arPlanes, while the test below
// expects pValue from each entry. It is checked with the planar image instead.
std::vector<std::pair<const char*, Accessor>> Accessors() {
  return {{"GetPixelFormat", Getter<NPixelFormat>(NImageGetPixelFormat)},
          {"GetWidth", Getter<NUInt>(NImageGetWidth)},
          {"GetHeight", Getter<NUInt>(NImageGetHeight)},
          {"GetStride", Getter<NUInt>(NImageGetStride)},
          {"GetHorzResolution", Getter<float>(NImageGetHorzResolution)},
          {"GetVertResolution", Getter<float>(NImageGetVertResolution)},
          {"GetPlaneSize", Getter<NSizeType>(NImageGetPlaneSize)},
          {"GetSize", Getter<NSizeType>(NImageGetSize)},
          {"GetPixels", Getter<void*>(NImageGetPixels)},
          {"GetMinValue", Getter<NByte>(NImageGetMinValue)},
          {"GetMaxValue", Getter<NByte>(NImageGetMaxValue)},
          {"GetPaletteLength", Getter<NUInt>(NImageGetPaletteLength)},
          {"GetPaletteEntriesRaw", Getter<void*>(NImageGetPaletteEntriesRaw)}};
}

// Each failing call has just one bad argument, so the code and the last error must point at that
// argument. The palette getters too must succeed on this gray image.
TEST(NImageAccessors, TestTheHandleThenTheOutPointer) {
  const ImagePtr image = CreateImage(NPF_GRAY8, 2, 2);
  // A live object that is not an image, so a NULL check alone does not catch it. It is a plain
  // handle that the test frees itself; EXPECT instead of ASSERT in the loop keeps a failure from
  // skipping that.
  const HNObject other = imagetest::CreateOtherObject();
  for (const auto& [name, accessor] : Accessors()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(accessor(nullptr, true), N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage");
    EXPECT_EQ(accessor(other, true), N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage");
    EXPECT_EQ(accessor(image.get(), false), N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pValue is NULL", u"pValue");
    EXPECT_EQ(accessor(image.get(), true), N_OK);
  }
  NObjectFree(other);
}

TEST(NImageAccessors, ReadTheFields) {
  const ImagePtr image = CreateImage(NPF_RGB24, 5, 3);
  NPixelFormat pixelFormat = 0;
  NUInt width = 0, height = 0, stride = 0;
  float horz = 0, vert = 0;
  NSizeType planeSize = 0, size = 0;
  void* pixels = nullptr;
  ASSERT_EQ(NImageGetPixelFormat(image.get(), &pixelFormat), N_OK);
  ASSERT_EQ(NImageGetWidth(image.get(), &width), N_OK);
  ASSERT_EQ(NImageGetHeight(image.get(), &height), N_OK);
  ASSERT_EQ(NImageGetStride(image.get(), &stride), N_OK);
  ASSERT_EQ(NImageGetHorzResolution(image.get(), &horz), N_OK);
  ASSERT_EQ(NImageGetVertResolution(image.get(), &vert), N_OK);
  ASSERT_EQ(NImageGetPlaneSize(image.get(), &planeSize), N_OK);
  ASSERT_EQ(NImageGetSize(image.get(), &size), N_OK);
  ASSERT_EQ(NImageGetPixels(image.get(), &pixels), N_OK);
  EXPECT_EQ(pixelFormat, NPF_RGB24);
  EXPECT_EQ(width, 5u);
  EXPECT_EQ(height, 3u);
  // Five pixels of three bytes take 15 bytes, padded to 16. Three such rows make the 48 bytes of
  // the plane, and with a single plane the total size is the same.
  EXPECT_EQ(stride, 16u);
  // The two resolutions differ, so getters that mixed them up would fail here.
  EXPECT_EQ(horz, 72.0f);
  EXPECT_EQ(vert, 96.0f);
  EXPECT_EQ(planeSize, 48u);
  EXPECT_EQ(size, 48u);
  EXPECT_EQ(pixels, Fields(image.get()).planes[0]);
  // The start values differ from the expected 0 and 255 in each element, so a getter that writes
  // fewer than three channels is caught.
  NByte min[3] = {1, 1, 1}, max[3] = {};
  ASSERT_EQ(NImageGetMinValue(image.get(), min), N_OK);
  ASSERT_EQ(NImageGetMaxValue(image.get(), max), N_OK);
  EXPECT_EQ(std::vector<NByte>(min, min + 3), std::vector<NByte>(3, 0));
  EXPECT_EQ(std::vector<NByte>(max, max + 3), std::vector<NByte>(3, 255));
}

TEST(NImageAccessors, PlanarImagesHaveOnePlanePerChannel) {
  const ImagePtr image = CreateImage(NPF_PLANAR_RGB24, 5, 3);
  NSizeType planeSize = 0, size = 0;
  ASSERT_EQ(NImageGetPlaneSize(image.get(), &planeSize), N_OK);
  ASSERT_EQ(NImageGetSize(image.get(), &size), N_OK);
  // A plane holds one byte per pixel: 5 bytes padded to 8, times 3 rows, is 24 bytes, and three
  // planes make 72.
  EXPECT_EQ(planeSize, 8u * 3);
  EXPECT_EQ(size, 3 * 8u * 3);
  // The fourth slot holds a marker that must survive, because the getter may write only as many
  // pointers as the image has planes.
  void* planes[4] = {nullptr, nullptr, nullptr, &planes};
  ASSERT_EQ(NImageGetPlanes(image.get(), planes), N_OK);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(planes[p], Fields(image.get()).planes[p]);
  EXPECT_EQ(planes[3], &planes);
  EXPECT_EQ(NImageGetPlanes(image.get(), nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"arPlanes is NULL", u"arPlanes");
  void* pixels = nullptr;
  // There is no single pixel block in a planar image, so the call is refused and the out value
  // stays NULL.
  EXPECT_EQ(NImageGetPixels(image.get(), &pixels), N_E_INVALID_OPERATION);
  EXPECT_EQ(pixels, nullptr);
}

TEST(SubtypeImages, ValueGettersReadTheValuesOfTheirSubtypeOnly) {
  const ImagePtr gray = CreateImage(NPF_GRAY8, 1, 1);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 1, 1);
  const ImagePtr mono = CreateImage(NPF_GRAY1, 1, 1);
  NByte grayMax = 0;
  NByte rgbMax[3] = {};
  // Both flags start as the opposite of what is expected, so a getter that writes nothing fails.
  NBool monoMin = NTrue, monoMax = NFalse;
  ASSERT_EQ(NGrayscaleImageGetMaxValue(gray.get(), &grayMax), N_OK);
  ASSERT_EQ(NRgbImageGetMaxValue(rgb.get(), rgbMax), N_OK);
  ASSERT_EQ(NMonochromeImageGetMinValue(mono.get(), &monoMin), N_OK);
  ASSERT_EQ(NMonochromeImageGetMaxValue(mono.get(), &monoMax), N_OK);
  EXPECT_EQ(grayMax, 255);
  EXPECT_EQ(rgbMax[2], 255);
  EXPECT_EQ(monoMin, NFalse);
  EXPECT_EQ(monoMax, NTrue);

  // The out pointer is valid here, so only the subtype of the handle can cause the refusal: an RGB
  // image is an NImage but not a grayscale one.
  EXPECT_EQ(NGrayscaleImageGetMinValue(rgb.get(), &grayMax), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage");
  EXPECT_EQ(NRgbImageGetMinValue(gray.get(), rgbMax), N_E_ARGUMENT);
  EXPECT_EQ(NMonochromeImageGetMinValue(gray.get(), &monoMin), N_E_ARGUMENT);
  EXPECT_EQ(NGrayscaleImageGetMinValue(gray.get(), nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pValue is NULL", u"pValue");
}

TEST(TypeOf, GivesTheRecordsWithTheirNamesAndParents) {
  // Wrapping the name in a string compares the characters; two bare pointers would compare
  // addresses.
  EXPECT_EQ(std::u16string(NImageTypeOf()->name), u"NImage");
  EXPECT_EQ(NImageTypeOf()->parentTypeOf(), NObjectTypeOf());
  const HNType subtypes[] = {NGrayscaleImageTypeOf(), NMonochromeImageTypeOf(), NRgbImageTypeOf()};
  const std::u16string names[] = {u"NGrayscaleImage", u"NMonochromeImage", u"NRgbImage"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::u16string(subtypes[i]->name), names[i]);
    EXPECT_EQ(subtypes[i]->parentTypeOf(), NImageTypeOf());
    // The subtypes add no fields of their own: their instances are exactly as large as an NImage.
    EXPECT_EQ(subtypes[i]->instanceSize, sizeof(NImage));
  }
}

}  // namespace
