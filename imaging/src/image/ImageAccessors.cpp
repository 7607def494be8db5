// Reading the fields of an image.
#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"

using nraster::ImageOf;

namespace {

// The common shape of the one-field getters: handle test, out pointer test,
// then the field.
template <typename T, typename Read>
NResult GetField(HNImage hImage, T* pValue, Read read) {
  // The handle is tested before the out pointer, so a call with both wrong reports the handle. The
  // read callback runs after both tests and can rely on a valid image.
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = read(ImageOf(hImage));
  return N_OK;
}

// The member pointer selects which of the image's stored pixel values to copy, so the minimum and
// maximum getters share the same tests.
NResult CopyPixelValue(HNImage hImage, void* pValue, void* NImage::*field) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pValue);
  const NImage& image = ImageOf(hImage);
  // The number of bytes written depends on the pixel format. The caller's buffer must hold one
  // whole pixel value, since no length is passed to check it against.
  N_CHECK(NCopy(pValue, image.*field, nraster::FieldsOf(image).PixelValueSize()));
  return N_OK;
}

// Counts the padding of each row: a stride of 12 and a height of 10 give 120, even when a row has
// 10 bytes of data.
NSizeType PlaneSizeOf(const NImage& image) { return image.stride * image.height; }

}  // namespace

NResult NImageGetPixelFormat(HNImage hImage, NPixelFormat* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.pixelFormat; });
}

NResult NImageGetWidth(HNImage hImage, NUInt* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.width; });
}

NResult NImageGetHeight(HNImage hImage, NUInt* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.height; });
}

// The distance in bytes between rows, padding included; all planes of an image share it.
NResult NImageGetStride(HNImage hImage, NUInt* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.stride; });
}

NResult NImageGetHorzResolution(HNImage hImage, float* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.horzResolution; });
}

NResult NImageGetVertResolution(HNImage hImage, float* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.vertResolution; });
}

// The constructor refuses images whose planes together pass 32 bits, so
// neither product wraps.
NResult NImageGetPlaneSize(HNImage hImage, NSizeType* pValue) {
  return GetField(hImage, pValue, PlaneSizeOf);
}

NResult NImageGetSize(HNImage hImage, NSizeType* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) {
    // With 120 bytes per plane, a three-plane image gives 360.
    return PlaneSizeOf(image) * nraster::FieldsOf(image).PlaneCount();
  });
}

NResult NImageGetPaletteLength(HNImage hImage, NUInt* pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.paletteLength; });
}

// Hands out the image's own palette pointer, not a copy, so writing through it changes the image
// and it must not be used after the image is gone.
NResult NImageGetPaletteEntriesRaw(HNImage hImage, void** pValue) {
  return GetField(hImage, pValue, [](const NImage& image) { return image.palette; });
}

NResult NImageGetPlanes(HNImage hImage, void** arPlanes) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(arPlanes);
  const NImage& image = ImageOf(hImage);
  // The array must have room for this many pointers. The planes stay the image's; just their
  // addresses are copied.
  const NUInt planeCount = nraster::FieldsOf(image).PlaneCount();
  for (NUInt p = 0; p < planeCount; ++p) arPlanes[p] = image.planes[p];
  return N_OK;
}

NResult NImageGetPixels(HNImage hImage, void** pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pValue);
  const NImage& image = ImageOf(hImage);
  // A single pointer could reach no more than the first plane, so images with several are refused
  // here and have to be read through NImageGetPlanes.
  if (nraster::FieldsOf(image).PlaneCount() > 1) return nbase::Fail(N_E_INVALID_OPERATION);
  *pValue = image.planes[0];
  return N_OK;
}

// The caller's buffer is sized by the pixel format, as CopyPixelValue requires; the same goes for
// NImageGetMaxValue.
NResult NImageGetMinValue(HNImage hImage, void* pValue) {
  return CopyPixelValue(hImage, pValue, &NImage::minValue);
}

NResult NImageGetMaxValue(HNImage hImage, void* pValue) {
  return CopyPixelValue(hImage, pValue, &NImage::maxValue);
}
