// Creating images without converting pixels: owning images and wrappers over
// caller memory or over a rectangle of another image.
#include "nbase/NCheck.h"
#include "NErrors.h"
#include "nbase/NObjectHelpers.h"
#include "image/ImageConstruct.h"
#include "image/SizeArithmetic.h"

using nraster::ImageGeometry;
using nraster::PixelDescription;
using nraster::PixelFormatFields;

namespace {

// Tells the entry points that take one pixel pointer which formats they cannot serve, since such a
// format needs a pointer for each plane.
bool IsPlanarWithSeveralChannels(NPixelFormat pixelFormat) {
  return PixelFormatFields::Of(pixelFormat).PlaneCount() > 1;
}

// The empty palette source says that no pixels will be converted into the image, so there is no
// match-palette flag to ask for either.
NResult CreateWrapper(const PixelDescription& description, const ImageGeometry& geometry,
                      void* const* planes, NBool ownsPixels, HNImage* pHImage) {
  N_CHECK(
      nraster::NImageConstruct(description, geometry, planes, ownsPixels, {}, nullptr, pHImage));
  return N_OK;
}

// Refuses the arguments that NImageConstruct would accept with another meaning. A wrapper
// describes memory that already exists, so its layout and palette must be given, not made up.
NResult CreateWrapperEx(const PixelDescription& description, const ImageGeometry& geometry,
                        void* const* planes, NBool ownsPixels, HNImage* pHImage) {
  // NImageConstruct would take 0 as a request for rows padded to 4 bytes, which need not be how
  // the caller's memory is laid out.
  if (geometry.stride == 0) return nbase::Fail(N_E_ARGUMENT);
  // Without planes NImageConstruct would allocate new ones, and the result would not wrap
  // anything.
  if (planes == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"arPlanes is NULL", u"arPlanes");
  }
  // The existing indices have a meaning only together with their palette.
  if (PixelFormatFields::Of(description.pixelFormat).IsIndexed() &&
      description.palette == nullptr) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  return CreateWrapper(description, geometry, planes, ownsPixels, pHImage);
}

// A wrapper over the rectangle at (left, top) of the given planes.
NResult CreateWrapperForPart(const PixelDescription& description, const ImageGeometry& geometry,
                             void* const* planes, NUInt left, NUInt top, HNImage* pHImage) {
  if (planes == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"arPlanes is NULL", u"arPlanes");
  }
  // The plane count and pixel width below come from the word, so it must be
  // sound before the caller's planes array is read.
  if (!NPixelFormatIsValid(description.pixelFormat)) return nbase::Fail(N_E_ARGUMENT);
  const PixelFormatFields fields = PixelFormatFields::Of(description.pixelFormat);
  // Widened before multiplying, so a large left edge cannot wrap at 32 bits.
  const NULong leftBits = NULong{left} * fields.BitsPerPixel();
  // A plane pointer can start only at a whole byte. With 1 bit per pixel, left 16 is 2 bytes in
  // and accepted, while left 3 is refused.
  if (leftBits % 8 != 0) return nbase::Fail(N_E_ARGUMENT);
  // A local array is enough, because the constructor copies the pointers out of it.
  void* partPlanes[N_IMAGE_MAX_PLANE_COUNT] = {};
  // With top 5, a stride of 100 and left 16 at 1 bit per pixel, this is 500 + 2 = 502 bytes,
  // applied to every plane alike.
  const NULong offset = NULong{top} * geometry.stride + leftBits / 8;
  for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
    // Tested before the offset is added: a null pointer plus an offset would no longer be null and
    // would get past the later test in TakePlanes.
    if (planes[p] == nullptr) return nbase::Fail(N_E_ARGUMENT);
    partPlanes[p] = static_cast<NByte*>(planes[p]) + offset;
  }
  // A part does not own its pixels, since its pointers may lie inside a block and cannot be freed.
  // Whoever owns the block must keep it alive as long as the wrapper.
  return CreateWrapperEx(description, geometry, partPlanes, NFalse, pHImage);
}

}  // namespace

// Passes null values and no palette, which leaves them to the defaults of the pixel format.
NResult NImageCreate(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                     float horzResolution, float vertResolution, HNImage* pHImage) {
  return NImageCreateEx(pixelFormat, nullptr, nullptr, nullptr, 0, width, height, stride,
                        horzResolution, vertResolution, pHImage);
}

NResult NImageCreateEx(NPixelFormat pixelFormat, const void* pMinValue, const void* pMaxValue,
                       const void* pPalette, NUInt paletteLength, NUInt width, NUInt height,
                       NUInt stride, float horzResolution, float vertResolution, HNImage* pHImage) {
  NErrorReset();
  // The null planes make the image allocate its own, whose contents are undefined until the caller
  // writes them.
  N_CHECK(nraster::NImageConstruct({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                                   {width, height, stride, horzResolution, vertResolution}, nullptr,
                                   NTrue, {}, nullptr, pHImage));
  return N_OK;
}

// Wraps one block of caller memory. When ownsPixels is set the image takes the block over, but
// only if the call succeeds; after a failure it is still the caller's.
NResult NImageCreateWrapper(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                            float horzResolution, float vertResolution, void* pPixels,
                            NBool ownsPixels, HNImage* pHImage) {
  NErrorReset();
  if (IsPlanarWithSeveralChannels(pixelFormat)) return nbase::Fail(N_E_ARGUMENT);
  N_CHECK_NOT_NULL(pPixels);
  // Tested here because CreateWrapper, unlike CreateWrapperEx, would let 0 through to mean the
  // default stride.
  if (stride == 0) return nbase::Fail(N_E_ARGUMENT);
  // There is no palette parameter to give the indices a meaning; NImageCreateWrapperEx has one.
  if (PixelFormatFields::Of(pixelFormat).IsIndexed()) return nbase::Fail(N_E_ARGUMENT);
  void* const planes[] = {pPixels};
  return CreateWrapper({pixelFormat}, {width, height, stride, horzResolution, vertResolution},
                       planes, ownsPixels, pHImage);
}

// Takes a pointer for each plane, and values and a palette, so it also serves planar and indexed
// formats.
NResult NImageCreateWrapperEx(NPixelFormat pixelFormat, const void* pMinValue,
                              const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                              NUInt width, NUInt height, NUInt stride, float horzResolution,
                              float vertResolution, void* const* arPlanes, NBool ownsPixels,
                              HNImage* pHImage) {
  NErrorReset();
  return CreateWrapperEx({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                         {width, height, stride, horzResolution, vertResolution}, arPlanes,
                         ownsPixels, pHImage);
}

// The pointer and stride describe the whole block, while width and height are those of the part.
// Indexed formats and a stride of 0 are refused further down, in CreateWrapperEx.
NResult NImageCreateWrapperForPart(NPixelFormat pixelFormat, NUInt width, NUInt height,
                                   NUInt stride, float horzResolution, float vertResolution,
                                   void* pPixels, NUInt left, NUInt top, HNImage* pHImage) {
  NErrorReset();
  if (IsPlanarWithSeveralChannels(pixelFormat)) return nbase::Fail(N_E_ARGUMENT);
  N_CHECK_NOT_NULL(pPixels);
  void* const planes[] = {pPixels};
  return CreateWrapperForPart({pixelFormat},
                              {width, height, stride, horzResolution, vertResolution}, planes, left,
                              top, pHImage);
}

// The caller must make sure that the part lies inside its planes, as no size of the whole is
// passed to test it against.
NResult NImageCreateWrapperForPartEx(NPixelFormat pixelFormat, const void* pMinValue,
                                     const void* pMaxValue, const void* pPalette,
                                     NUInt paletteLength, NUInt width, NUInt height, NUInt stride,
                                     float horzResolution, float vertResolution,
                                     void* const* arPlanes, NUInt left, NUInt top,
                                     HNImage* pHImage) {
  NErrorReset();
  return CreateWrapperForPart({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                              {width, height, stride, horzResolution, vertResolution}, arPlanes,
                              left, top, pHImage);
}

NResult NImageCreateWrapperForImagePart(HNImage hSrcImage, NUInt left, NUInt top, NUInt width,
                                        NUInt height, HNImage* pHImage) {
  NErrorReset();
  // The handle is tested before the source's resolutions are read to be passed on.
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  const NImage& source = nraster::ImageOf(hSrcImage);
  return NImageCreateWrapperForImagePartEx(hSrcImage, left, top, width, height,
                                           source.horzResolution, source.vertResolution, pHImage);
}

// Makes a view, not a copy: writing through either image changes the pixels of both, and the
// source must outlive the wrapper if it owns them.
NResult NImageCreateWrapperForImagePartEx(HNImage hSrcImage, NUInt left, NUInt top, NUInt width,
                                          NUInt height, float horzResolution, float vertResolution,
                                          HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  const NImage& source = nraster::ImageOf(hSrcImage);
  // Here the size of the whole is known, so a part reaching outside the source can be refused.
  if (!nraster::RectangleFits(left, top, width, height, source.width, source.height)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  // The source's stride is kept, because the next row of the part is one full source row further
  // on. Its own description brings the palette that an indexed wrapper needs.
  return CreateWrapperForPart(nraster::DescriptionOf(source),
                              {width, height, source.stride, horzResolution, vertResolution},
                              source.planes, left, top, pHImage);
}
