// The value and pixel accessors of the three image subtypes. They address one
// pixel directly, without going through pixel values.
#include <cstring>

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NGrayscaleImage.h"
#include "NMonochromeImage.h"
#include "nbase/NObjectHelpers.h"
#include "NRgbImage.h"
#include "image/PixelAccess.h"
#include "pixels/PackedBits.h"

using nraster::ImageOf;

namespace {

// Bytes in one pixel and in one minimum or maximum colour. Being a size_t, it also makes the
// offset kRgbPixelSize * x a size_t product: pixel 5 starts at byte 15.
constexpr std::size_t kRgbPixelSize = 3;

// Handle test against the subtype, value pointer, coordinates; then
// access(row y).
template <typename Access>
NResult AccessPixel(HNImage hImage, HNType subtype, NUInt x, NUInt y, const void* pValue,
                    Access access) {
  NErrorReset();
  // The subtype test stands in for a format test: the access functors assume the subtype's pixel
  // layout and never look at pixelFormat.
  N_CHECK_HANDLE(hImage, subtype);
  N_CHECK_NOT_NULL(pValue);
  const NImage& image = ImageOf(hImage);
  // The functors index the row with x unchecked, so this has to pass before access runs.
  N_CHECK(nraster::CheckPixelCoordinates(image, x, y));
  access(nraster::RowOf(image, 0, y));
  return N_OK;
}

// Handle test against the subtype and out pointer; then read(value bytes).
template <typename T, typename Read>
NResult GetValue(HNImage hImage, HNType subtype, T* pValue, void* NImage::*field, Read read) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, subtype);
  N_CHECK_NOT_NULL(pValue);
  // The member pointer picks minValue or maxValue, so one body serves both getters of a subtype;
  // read decides how many bytes are taken and how they become a T.
  read(static_cast<const NByte*>(ImageOf(hImage).*field), pValue);
  return N_OK;
}

void ReadGrayValue(const NByte* value, NByte* pValue) { *pValue = value[0]; }
void ReadRgbValue(const NByte* value, NByte* pValue) { std::memcpy(pValue, value, kRgbPixelSize); }
// Any nonzero byte becomes NTrue, so the caller gets one of the two NBool values whatever the byte
// holds.
void ReadMonochromeValue(const NByte* value, NBool* pValue) {
  *pValue = value[0] != 0 ? NTrue : NFalse;
}

}  // namespace

NResult NGrayscaleImageGetMinValue(HNImage hImage, NByte* pValue) {
  return GetValue(hImage, NGrayscaleImageTypeOf(), pValue, &NImage::minValue, ReadGrayValue);
}

NResult NGrayscaleImageGetMaxValue(HNImage hImage, NByte* pValue) {
  return GetValue(hImage, NGrayscaleImageTypeOf(), pValue, &NImage::maxValue, ReadGrayValue);
}

NResult NGrayscaleImageGetPixel(HNImage hImage, NUInt x, NUInt y, NByte* pValue) {
  return AccessPixel(hImage, NGrayscaleImageTypeOf(), x, y, pValue,
                     [&](const NByte* row) { *pValue = row[x]; });
}

NResult NGrayscaleImageSetPixel(HNImage hImage, NUInt x, NUInt y, NByte value) {
  // The address of the parameter itself goes in as pValue, so the null test always passes here.
  return AccessPixel(hImage, NGrayscaleImageTypeOf(), x, y, &value,
                     [&](NByte* row) { row[x] = value; });
}

NResult NRgbImageGetMinValue(HNImage hImage, NByte* pValue) {
  return GetValue(hImage, NRgbImageTypeOf(), pValue, &NImage::minValue, ReadRgbValue);
}

NResult NRgbImageGetMaxValue(HNImage hImage, NByte* pValue) {
  return GetValue(hImage, NRgbImageTypeOf(), pValue, &NImage::maxValue, ReadRgbValue);
}

NResult NRgbImageGetPixel(HNImage hImage, NUInt x, NUInt y, NByte* pValue) {
  return AccessPixel(hImage, NRgbImageTypeOf(), x, y, pValue, [&](const NByte* row) {
    std::memcpy(pValue, row + kRgbPixelSize * x, kRgbPixelSize);
  });
}

NResult NRgbImageSetPixel(HNImage hImage, NUInt x, NUInt y, const NByte* pValue) {
  // Here pValue is the caller's own pointer, and the null test in AccessPixel keeps memcpy from
  // reading through NULL.
  return AccessPixel(hImage, NRgbImageTypeOf(), x, y, pValue, [&](NByte* row) {
    std::memcpy(row + kRgbPixelSize * x, pValue, kRgbPixelSize);
  });
}

NResult NMonochromeImageGetMinValue(HNImage hImage, NBool* pValue) {
  return GetValue(hImage, NMonochromeImageTypeOf(), pValue, &NImage::minValue, ReadMonochromeValue);
}

NResult NMonochromeImageGetMaxValue(HNImage hImage, NBool* pValue) {
  return GetValue(hImage, NMonochromeImageTypeOf(), pValue, &NImage::maxValue, ReadMonochromeValue);
}

NResult NMonochromeImageGetPixel(HNImage hImage, NUInt x, NUInt y, NBool* pValue) {
  // Pixels are packed one to a bit, the first in the top bit: x = 10 is the bit 0x20 of byte 1.
  return AccessPixel(hImage, NMonochromeImageTypeOf(), x, y, pValue, [&](const NByte* row) {
    *pValue = static_cast<NBool>(nraster::ReadPackedBits(row, x, 1));
  });
}

NResult NMonochromeImageSetPixel(HNImage hImage, NUInt x, NUInt y, NBool value) {
  // A value such as 2 does not fit in one bit, so any nonzero value is reduced to 1 before it is
  // written.
  return AccessPixel(hImage, NMonochromeImageTypeOf(), x, y, &value,
                     [&](NByte* row) { nraster::WritePackedBits(row, x, 1, value != 0 ? 1 : 0); });
}
