// Creating images from other images, converted to any format.
#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "nbase/NObjectHelpers.h"
#include "image/ImageImport.h"
#include "image/SizeArithmetic.h"

using nraster::ImageOf;
using nraster::PixelDescription;

namespace {

// The shared end of the conversions below. The stride and resolutions are those of the new image,
// while the rectangle is in source coordinates and must lie fully inside the source.
NResult CreateFromImagePart(const PixelDescription& description, NUInt stride, float horzResolution,
                            float vertResolution, const NImage& source, NUInt left, NUInt top,
                            NUInt width, NUInt height, HNImage* pHImage) {
  if (!nraster::RectangleFits(left, top, width, height, source.width, source.height)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  // The new image is exactly as large as the rectangle, so the pixels go to its top left corner
  // and fill it.
  return nraster::ImportImage(description, {width, height, stride, horzResolution, vertResolution},
                              0, 0, nraster::SourceRectangleOf(source, left, top), width, height,
                              pHImage);
}

// Treats the whole image as a part at (0, 0) with the source's own size, so the rectangle test
// always passes.
NResult CreateFromWholeImage(const PixelDescription& description, NUInt stride,
                             float horzResolution, float vertResolution, const NImage& source,
                             HNImage* pHImage) {
  return CreateFromImagePart(description, stride, horzResolution, vertResolution, source, 0, 0,
                             source.width, source.height, pHImage);
}

}  // namespace

// Gives a format and nothing else, with null values and no palette, and takes the resolutions over
// from the source. A stride of 0 pads the rows to 4 bytes.
NResult NImageCreateFromImage(NPixelFormat pixelFormat, NUInt stride, HNImage hSrcImage,
                              HNImage* pHImage) {
  NErrorReset();
  // ImageOf is applied to the handle below, so the handle has to be tested first.
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  const NImage& source = ImageOf(hSrcImage);
  return CreateFromWholeImage({pixelFormat}, stride, source.horzResolution, source.vertResolution,
                              source, pHImage);
}

// Sets the resolutions the new image records; they do not scale it, as its width and height stay
// those of the source.
NResult NImageCreateFromImageEx(NPixelFormat pixelFormat, NUInt stride, float horzResolution,
                                float vertResolution, HNImage hSrcImage, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  return CreateFromWholeImage({pixelFormat}, stride, horzResolution, vertResolution,
                              ImageOf(hSrcImage), pHImage);
}

// Also takes the value range and palette, for a result whose values or colours must not be left to
// the defaults.
NResult NImageCreateFromImageEx2(NPixelFormat pixelFormat, const void* pMinValue,
                                 const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                                 NUInt stride, float horzResolution, float vertResolution,
                                 HNImage hSrcImage, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  return CreateFromWholeImage({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength}, stride,
                              horzResolution, vertResolution, ImageOf(hSrcImage), pHImage);
}

// Like NImageCreateFromImage, but for one rectangle. The resolutions are kept as they are, since
// cutting out a part does not change the density of its pixels.
NResult NImageCreateFromImagePart(NPixelFormat pixelFormat, NUInt stride, HNImage hSrcImage,
                                  NUInt left, NUInt top, NUInt width, NUInt height,
                                  HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  const NImage& source = ImageOf(hSrcImage);
  return CreateFromImagePart({pixelFormat}, stride, source.horzResolution, source.vertResolution,
                             source, left, top, width, height, pHImage);
}

// Differs from NImageCreateFromImagePart in that the caller supplies the resolutions.
NResult NImageCreateFromImagePartEx(NPixelFormat pixelFormat, NUInt stride, float horzResolution,
                                    float vertResolution, HNImage hSrcImage, NUInt left, NUInt top,
                                    NUInt width, NUInt height, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  return CreateFromImagePart({pixelFormat}, stride, horzResolution, vertResolution,
                             ImageOf(hSrcImage), left, top, width, height, pHImage);
}

// The most general form: format, value range, palette, stride, resolutions and rectangle are all
// the caller's. The pixels are converted into memory of the new image, so unlike a wrapper it does
// not depend on the source afterwards.
NResult NImageCreateFromImagePartEx2(NPixelFormat pixelFormat, const void* pMinValue,
                                     const void* pMaxValue, const void* pPalette,
                                     NUInt paletteLength, NUInt stride, float horzResolution,
                                     float vertResolution, HNImage hSrcImage, NUInt left, NUInt top,
                                     NUInt width, NUInt height, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  return CreateFromImagePart({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength}, stride,
                             horzResolution, vertResolution, ImageOf(hSrcImage), left, top, width,
                             height, pHImage);
}

// A clone holds the same bytes: the indices of an indexed image are copied as
// they are, not searched again in the (equal) palette, which would fold
// duplicate entries onto the first and indices beyond the palette onto 0.
NResult NImageClone(HNImage hImage, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const NImage& image = ImageOf(hImage);
  // The stride is passed on as well, so the rows are laid out as in the source even when it is
  // wider than the default. The last argument turns palette matching off.
  return nraster::ImportImage(
      nraster::DescriptionOf(image),
      {image.width, image.height, image.stride, image.horzResolution, image.vertResolution}, 0, 0,
      nraster::SourceRectangleOf(image, 0, 0), image.width, image.height, pHImage, NFalse);
}

// Without a palette of its own the crop derives one from the image, so
// indices are taken over as they are.
NResult NImageCrop(HNImage hImage, NUInt left, NUInt top, NUInt width, NUInt height,
                   HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pHImage);
  const NImage& image = ImageOf(hImage);
  // The value range is carried over so that pixel values keep their meaning. The stride of 0 lays
  // the rows out afresh: a part 10 wide cut from an 8-bit image 1000 wide gets rows of 12 bytes,
  // not 1000.
  return CreateFromImagePart({image.pixelFormat, image.minValue, image.maxValue}, 0,
                             image.horzResolution, image.vertResolution, image, left, top, width,
                             height, pHImage);
}
