/*
 * Builds an image object in two stages: the arguments are checked and the stride settled first,
 * then the object is created and filled. Filling stores the minimum and maximum values, prepares
 * the palette from them, and last either takes the caller's planes or allocates new ones. A
 * failure while filling frees the half-built object, so the caller receives a complete image or
 * none.
 */
#include "image/ImageConstruct.h"

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "image/ImageTypes.h"
#include "image/SizeArithmetic.h"
#include "pixels/Palettes.h"
#include "pixels/PixelValues.h"

namespace nraster {
namespace {

// The stride rows will have: the given one, or rows padded to 4 bytes. Row
// and plane sizes that pass 32 bits are refused rather than wrapped.
NResult ResolveStride(const PixelFormatFields& fields, const ImageGeometry& geometry,
                      NUInt* pStride) {
  // For 10 pixels of 24 bits the minimum is 30 bytes and the default stride 32. A given stride of
  // 30 is accepted, as it need not be a multiple of 4, but 28 is refused.
  const NULong minRowSize = fields.MinRowSize(geometry.width);
  const NULong stride =
      geometry.stride != 0 ? geometry.stride : fields.DefaultStride(geometry.width);
  if (!FitsInBlock(stride)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  if (stride < minRowSize) return nbase::Fail(N_E_ARGUMENT);
  // The stride is already known to fit 32 bits, so its product with the height cannot pass 64
  // bits. Multiplying by the plane count could, which is why that step goes through
  // CheckedProduct.
  if (!FitsInBlock(CheckedProduct(stride * geometry.height, fields.PlaneCount()))) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  *pStride = static_cast<NUInt>(stride);
  return N_OK;
}

// All pointers are tested before the first is stored, so a refused call leaves none of the
// caller's planes in the image that is about to be freed.
NResult TakePlanes(NImage& image, NUInt planeCount, void* const* planes, NBool ownsPixels) {
  for (NUInt p = 0; p < planeCount; ++p) {
    if (planes[p] == nullptr) return nbase::Fail(N_E_ARGUMENT);
  }
  for (NUInt p = 0; p < planeCount; ++p) image.planes[p] = planes[p];
  image.ownsPixels = ownsPixels;
  return N_OK;
}

NResult AllocatePlanes(NImage& image, NUInt planeCount) {
  // Set first, so that planes allocated before a failure are freed with the image.
  image.ownsPixels = NTrue;
  for (NUInt p = 0; p < planeCount; ++p) {
    // ResolveStride has bounded this product, so it does not wrap.
    N_CHECK(NAlloc(image.stride * image.height, &image.planes[p]));
  }
  return N_OK;
}

NResult PreparePalette(NImage& image, const PixelDescription& description,
                       const PixelDescription& source, NBool* pMatchPalette) {
  N_CHECK(NImagePreparePalette(
      image.pixelFormat, image.minValue, image.maxValue, description.palette,
      description.paletteLength, source.pixelFormat, source.minValue, source.maxValue,
      source.palette, source.paletteLength, &image.palette, &image.paletteLength, pMatchPalette));
  return N_OK;
}

// The order matters. The palette is prepared from the image's own minimum and maximum, so those
// are set first. Planes come last, so a failure in an earlier step cannot free pixels whose
// ownership the caller meant to hand over.
NResult FillImage(NImage& image, const PixelDescription& description, void* const* planes,
                  NBool ownsPixels, const PixelDescription& paletteSource, NBool* pMatchPalette) {
  N_CHECK(NPixelFormatCreateMinValue(&image.minValue, description.minValue, image.pixelFormat));
  N_CHECK(NPixelFormatCreateMaxValue(&image.maxValue, description.maxValue, image.pixelFormat));
  N_CHECK(PreparePalette(image, description, paletteSource, pMatchPalette));
  const NUInt planeCount = FieldsOf(image).PlaneCount();
  return planes != nullptr ? TakePlanes(image, planeCount, planes, ownsPixels)
                           : AllocatePlanes(image, planeCount);
}

}  // namespace

NResult NImageConstruct(const PixelDescription& description, const ImageGeometry& geometry,
                        void* const* planes, NBool ownsPixels,
                        const PixelDescription& paletteSource, NBool* pMatchPalette,
                        HNImage* pHImage) {
  // Cleared before any test, so that every failure below leaves a null handle.
  if (pHImage != nullptr) *pHImage = nullptr;
  // The format must be valid before its fields are used to work out sizes.
  if (!NPixelFormatIsValid(description.pixelFormat)) return nbase::Fail(N_E_ARGUMENT);
  // Written so that a NaN resolution is refused as well.
  if (geometry.width == 0 || geometry.height == 0 || !(geometry.horzResolution >= 0) ||
      !(geometry.vertResolution >= 0)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK_NOT_NULL(pHImage);
  NUInt stride = 0;
  N_CHECK(ResolveStride(PixelFormatFields::Of(description.pixelFormat), geometry, &stride));

  HNObject object = nullptr;
  N_CHECK(NObjectCreate(ImageTypeFor(description.pixelFormat), &object));
  NImage& image = ImageOf(object);
  image.pixelFormat = description.pixelFormat;
  image.width = geometry.width;
  image.height = geometry.height;
  image.stride = stride;
  image.horzResolution = geometry.horzResolution;
  image.vertResolution = geometry.vertResolution;
  NBool matchPalette = NFalse;
  // The result is held instead of being returned at once, because the object has to be freed first
  // on failure.
  const NResult result =
      FillImage(image, description, planes, ownsPixels, paletteSource, &matchPalette);
  if (NFailed(result)) {
    NObjectFree(object);
    return result;
  }
  if (pMatchPalette != nullptr) *pMatchPalette = matchPalette;
  *pHImage = object;
  return N_OK;
}

}  // namespace nraster
