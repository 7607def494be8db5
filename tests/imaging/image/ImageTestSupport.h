// Helpers shared by the image object and image operation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "NImage.h"

namespace imagetest {

// Formats named by the tests beside those of NPixelFormat.h.
constexpr NPixelFormat kGray2 = 0x00101001;
constexpr NPixelFormat kGray4 = 0x00201001;
constexpr NPixelFormat kGray16 = 0x00401001;
constexpr NPixelFormat kIndexed2 = 0x02303003;
// Four channels of 64 bits: pixels wider than 64 bits.
constexpr NPixelFormat kRgba256 = 0x00604103;

struct ImageDeleter {
  void operator()(HNObject hImage) const { NObjectFree(hImage); }
};
using ImagePtr = std::unique_ptr<NObject, ImageDeleter>;

inline ImagePtr CreateImage(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride = 0) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(pixelFormat, width, height, stride, 72.0f, 96.0f, &hImage), N_OK);
  return ImagePtr(hImage);
}

inline const NImage& Fields(HNImage hImage) { return nraster::ImageOf(hImage); }

// Bytes of one row of one plane that hold pixels.
inline std::size_t RowBytes(HNImage hImage) {
  return nraster::FieldsOf(Fields(hImage)).MinRowSize(Fields(hImage).width);
}

// Fills every byte of every plane, the padding included, with random bytes.
inline void FillRandom(HNImage hImage, std::mt19937& random) {
  const NImage& image = Fields(hImage);
  for (NUInt p = 0; p < nraster::FieldsOf(image).PlaneCount(); ++p) {
    auto* bytes = static_cast<NByte*>(image.planes[p]);
    for (std::size_t i = 0; i < std::size_t{image.stride} * image.height; ++i) {
      bytes[i] = static_cast<NByte>(random());
    }
  }
}

// Every byte of every plane, in plane order.
inline std::vector<NByte> PlaneBytes(HNImage hImage) {
  const NImage& image = Fields(hImage);
  const std::size_t planeSize = std::size_t{image.stride} * image.height;
  std::vector<NByte> bytes;
  for (NUInt p = 0; p < nraster::FieldsOf(image).PlaneCount(); ++p) {
    const auto* plane = static_cast<const NByte*>(image.planes[p]);
    bytes.insert(bytes.end(), plane, plane + planeSize);
  }
  return bytes;
}

// One pixel value as NImageGetPixel gives it.
inline std::vector<NByte> PixelAt(HNImage hImage, NUInt x, NUInt y) {
  std::vector<NByte> value(nraster::FieldsOf(Fields(hImage)).PixelValueSize());
  EXPECT_EQ(NImageGetPixel(hImage, x, y, value.data()), N_OK);
  return value;
}

// A type that is not an image, for the handle tests.
inline HNObject CreateOtherObject() {
  static constinit const NType kOtherType = {.name = u"Other",
                                             .parentTypeOf = NObjectTypeOf,
                                             .instanceSize = sizeof(NObject),
                                             .dispose = NObjectFreeInstance};
  HNObject object = nullptr;
  EXPECT_EQ(NObjectCreate(&kOtherType, &object), N_OK);
  return object;
}

}  // namespace imagetest
