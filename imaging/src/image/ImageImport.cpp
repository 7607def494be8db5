// Creating images from caller memory, in the image's own format or another.
#include "image/ImageImport.h"

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "image/SizeArithmetic.h"

using nraster::ImageGeometry;
using nraster::PixelDescription;

namespace {

// The creations from caller planes name the exports' argument.
constexpr NWChar kSrcPlanesNull[] = u"arSrcPlanes is NULL";
constexpr NWChar kSrcPlanesName[] = u"arSrcPlanes";

// Makes an image in the source's own format: one description serves for both sides, and the
// rectangle takes the whole size of the new image. Here left and top say where reading starts in
// the source planes, while writing starts at (0, 0). A 100 x 50 image with left 10 and top 5 takes
// source columns 10 to 109 and rows 5 to 54.
NResult CreateFromDataPart(const PixelDescription& description, const ImageGeometry& geometry,
                           NUInt srcStride, const void* const* srcPlanes, NUInt left, NUInt top,
                           HNImage* pHImage) {
  // ImportImage tests the stride before the planes, so this earlier test makes a null plane array
  // the reported error even when srcStride is 0 as well.
  if (srcPlanes == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, kSrcPlanesNull, kSrcPlanesName);
  }
  return nraster::ImportImage(description, geometry, 0, 0,
                              {description, srcStride, srcPlanes, left, top}, geometry.width,
                              geometry.height, pHImage);
}

NResult CreateFromOnePlane(NPixelFormat pixelFormat, const ImageGeometry& geometry, NUInt srcStride,
                           const void* pSrcPixels, NUInt left, NUInt top, HNImage* pHImage) {
  // A format with several planes would need more entries than the one-element array below holds.
  // The test precedes the null test, so such a format gives N_E_ARGUMENT even with null pixels.
  if (nraster::PixelFormatFields::Of(pixelFormat).PlaneCount() > 1) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  // The later tests look only at the plane array, which is never null on this path, so the pixel
  // pointer itself has to be tested here.
  N_CHECK_NOT_NULL(pSrcPixels);
  // The array ends with this call. That suffices because the new image gets planes of its own and
  // the source planes are only read during the conversion.
  const void* const planes[] = {pSrcPixels};
  return CreateFromDataPart({pixelFormat}, geometry, srcStride, planes, left, top, pHImage);
}

}  // namespace

namespace nraster {

// Tests the arguments, constructs the image, then converts into it. The size read equals the size
// written, so nothing is scaled. The source carries no width or height to test against: the caller
// must supply planes that reach source.left + srcWidth columns and source.top + srcHeight rows. A
// failed argument test leaves *pHImage as it was.
NResult ImportImage(const PixelDescription& description, const ImageGeometry& geometry, NUInt left,
                    NUInt top, const SourceRectangle& source, NUInt srcWidth, NUInt srcHeight,
                    HNImage* pHImage, std::optional<NBool> matchPalette) {
  // Zero is refused for the source, whose rows would all coincide, though the new image's own
  // stride may be passed on as 0.
  if (source.stride == 0) return nbase::Fail(N_E_ARGUMENT);
  if (source.planes == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, kSrcPlanesNull, kSrcPlanesName);
  }
  // The rectangle must lie wholly inside the new image: with a width of 100 and left at 60,
  // srcWidth may be 40 but not 41.
  if (!RectangleFits(left, top, srcWidth, srcHeight, geometry.width, geometry.height)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK_NOT_NULL(pHImage);
  // Starts as NTrue, so colours are matched unless the construction reports otherwise. It counts
  // only for an indexed image when the caller left matchPalette open.
  NBool derivedMatch = NTrue;
  N_CHECK(NImageConstruct(description, geometry, nullptr, NTrue, source.description, &derivedMatch,
                          pHImage));
  const NImage& image = ImageOf(*pHImage);
  // A palette derived from the source lets indices and gray levels pass as
  // they are; a given one makes the engine match colours.
  if (!matchPalette) matchPalette = FieldsOf(image).IsIndexed() ? derivedMatch : NTrue;
  // By now matchPalette holds a value, the caller's or the one chosen above, so dereferencing it
  // is valid.
  const NResult result = ConvertRectangle(DestinationRectangleOf(image, left, top), source,
                                          srcWidth, srcHeight, *matchPalette);
  if (NFailed(result)) {
    // A partly converted image is not handed out. Clearing the handle after the release keeps the
    // caller from using or freeing it again; the image reference above is dead from here on.
    NObjectFree(*pHImage);
    *pHImage = nullptr;
    return nbase::PassUp(result);
  }
  return N_OK;
}

}  // namespace nraster

// The fullest form: each side has its own format, range, palette and position. Here left and top
// place the rectangle in the new image, and srcLeft and srcTop locate it in the source.
NResult NImageImportEx(NPixelFormat pixelFormat, const void* pMinValue, const void* pMaxValue,
                       const void* pPalette, NUInt paletteLength, NUInt width, NUInt height,
                       NUInt stride, float horzResolution, float vertResolution, NUInt left,
                       NUInt top, NPixelFormat srcPixelFormat, const void* pSrcMinValue,
                       const void* pSrcMaxValue, const void* pSrcPalette, NUInt srcPaletteLength,
                       NUInt srcStride, const void* const* arSrcPlanes, NUInt srcLeft, NUInt srcTop,
                       NUInt srcWidth, NUInt srcHeight, HNImage* pHImage) {
  // The exports reset the error state once, before any check can fail; the shared helpers do not,
  // so a new export must do it too.
  NErrorReset();
  const nraster::PixelDescription srcValues{srcPixelFormat, pSrcMinValue, pSrcMaxValue, pSrcPalette,
                                            srcPaletteLength};
  return nraster::ImportImage({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                              {width, height, stride, horzResolution, vertResolution}, left, top,
                              {srcValues, srcStride, arSrcPlanes, srcLeft, srcTop}, srcWidth,
                              srcHeight, pHImage);
}

// Converts a whole source of the same size as the image. Only the formats are given, so neither
// side brings a value range or palette.
NResult NImageImport(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                     float horzResolution, float vertResolution, NPixelFormat srcPixelFormat,
                     NUInt srcStride, const void* const* arSrcPlanes, HNImage* pHImage) {
  NErrorReset();
  return nraster::ImportImage(
      {pixelFormat}, {width, height, stride, horzResolution, vertResolution}, 0, 0,
      {{srcPixelFormat}, srcStride, arSrcPlanes, 0, 0}, width, height, pHImage);
}

NResult NImageCreateFromData(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                             float horzResolution, float vertResolution, NUInt srcStride,
                             const void* pSrcPixels, HNImage* pHImage) {
  NErrorReset();
  return CreateFromOnePlane(pixelFormat, {width, height, stride, horzResolution, vertResolution},
                            srcStride, pSrcPixels, 0, 0, pHImage);
}

// Unlike in NImageImportEx, left and top are source coordinates here; the new image is filled from
// its own (0, 0).
NResult NImageCreateFromDataPart(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                                 float horzResolution, float vertResolution, NUInt srcStride,
                                 const void* pSrcPixels, NUInt left, NUInt top, HNImage* pHImage) {
  NErrorReset();
  return CreateFromOnePlane(pixelFormat, {width, height, stride, horzResolution, vertResolution},
                            srcStride, pSrcPixels, left, top, pHImage);
}

// Takes a plane array, so planar formats are accepted. The range and palette given describe the
// source pixels and the new image alike.
NResult NImageCreateFromDataEx(NPixelFormat pixelFormat, const void* pMinValue,
                               const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                               NUInt width, NUInt height, NUInt stride, float horzResolution,
                               float vertResolution, NUInt srcStride,
                               const void* const* arSrcPlanes, HNImage* pHImage) {
  NErrorReset();
  return CreateFromDataPart({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                            {width, height, stride, horzResolution, vertResolution}, srcStride,
                            arSrcPlanes, 0, 0, pHImage);
}

// As with the single-plane part creation, left and top select the start in the source, and they
// apply equally to every plane.
NResult NImageCreateFromDataPartEx(NPixelFormat pixelFormat, const void* pMinValue,
                                   const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                                   NUInt width, NUInt height, NUInt stride, float horzResolution,
                                   float vertResolution, NUInt srcStride,
                                   const void* const* arSrcPlanes, NUInt left, NUInt top,
                                   HNImage* pHImage) {
  NErrorReset();
  return CreateFromDataPart({pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                            {width, height, stride, horzResolution, vertResolution}, srcStride,
                            arSrcPlanes, left, top, pHImage);
}
