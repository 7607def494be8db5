// Pixels between existing images and caller memory.
#include <cstring>

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "nbase/NObjectHelpers.h"
#include "image/RectangleConversion.h"
#include "image/SizeArithmetic.h"
#include "pixels/PixelValues.h"

using nraster::ImageOf;

namespace {

bool RectangleInside(const NImage& image, NUInt left, NUInt top, NUInt width, NUInt height) {
  return nraster::RectangleFits(left, top, width, height, image.width, image.height);
}

// Indices can be copied as they are only between images whose palettes and
// values are the same; otherwise colours are matched in the destination.
NResult ChooseMatchPalette(const NImage& source, const NImage& destination, NBool* pMatch) {
  *pMatch = NTrue;
  // The flag stays set for these pairs. Passing this test also means that both palettes have the
  // same format and length, which the comparison below relies on.
  if (!nraster::FieldsOf(source).IsIndexed() || source.pixelFormat != destination.pixelFormat ||
      source.paletteLength != destination.paletteLength) {
    return N_OK;
  }
  NBool minEqual = NFalse;
  NBool maxEqual = NFalse;
  // Formats are equal here, so one pixel format describes both values.
  N_CHECK(NPixelValuesEqual(source.pixelFormat, source.minValue, destination.minValue, &minEqual));
  N_CHECK(NPixelValuesEqual(source.pixelFormat, source.maxValue, destination.maxValue, &maxEqual));
  // For example, 256 entries of 3 bytes give 768 bytes to compare.
  const std::size_t paletteSize =
      std::size_t{source.paletteLength} * nraster::FieldsOf(source).PixelValueSize();
  const bool palettesEqual = std::memcmp(source.palette, destination.palette, paletteSize) == 0;
  // All three must agree before indices are copied unchanged; an equal index could otherwise stand
  // for another colour.
  if (minEqual && maxEqual && palettesEqual) *pMatch = NFalse;
  return N_OK;
}

}  // namespace

// Works on bare memory on both sides. With no image to take a size from, the rectangles cannot be
// tested here, so the caller must make sure that the planes cover them.
NResult NImageConvertEx(NPixelFormat dstPixelFormat, const void* pDstMinValue,
                        const void* pDstMaxValue, const void* pDstPalette, NUInt dstPaletteLength,
                        NUInt dstStride, void* const* arDstPlanes, NUInt dstLeft, NUInt dstTop,
                        NPixelFormat srcPixelFormat, const void* pSrcMinValue,
                        const void* pSrcMaxValue, const void* pSrcPalette, NUInt srcPaletteLength,
                        NUInt srcStride, const void* const* arSrcPlanes, NUInt srcLeft,
                        NUInt srcTop, NUInt width, NUInt height, NBool matchPalette) {
  NErrorReset();
  const nraster::PixelDescription dstValues{dstPixelFormat, pDstMinValue, pDstMaxValue, pDstPalette,
                                            dstPaletteLength};
  const nraster::PixelDescription srcValues{srcPixelFormat, pSrcMinValue, pSrcMaxValue, pSrcPalette,
                                            srcPaletteLength};
  N_CHECK(nraster::ConvertRectangle({dstValues, dstStride, arDstPlanes, dstLeft, dstTop},
                                    {srcValues, srcStride, arSrcPlanes, srcLeft, srcTop}, width,
                                    height, matchPalette));
  return N_OK;
}

// Both descriptions carry a pixel format and nothing else: the values and palettes are null. The
// conversion starts at the top left corner of both sides and asks for colours to be matched.
NResult NImageConvert(NPixelFormat dstPixelFormat, NUInt dstStride, void* const* arDstPlanes,
                      NPixelFormat srcPixelFormat, NUInt srcStride, const void* const* arSrcPlanes,
                      NUInt width, NUInt height) {
  NErrorReset();
  N_CHECK(nraster::ConvertRectangle({{dstPixelFormat}, dstStride, arDstPlanes, 0, 0},
                                    {{srcPixelFormat}, srcStride, arSrcPlanes, 0, 0}, width, height,
                                    NTrue));
  return N_OK;
}

// Copies a rectangle between two existing images and converts the pixels when their formats
// differ. The destination keeps its own format, values and palette.
NResult NImageCopy(HNImage hSrcImage, NUInt left, NUInt top, NUInt width, NUInt height,
                   HNImage hDstImage, NUInt dstLeft, NUInt dstTop) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcImage, NImageTypeOf());
  N_CHECK_HANDLE(hDstImage, NImageTypeOf());
  const NImage& source = ImageOf(hSrcImage);
  // The const covers the image's fields, not the memory its planes point at, so the pixels can
  // still be written.
  const NImage& destination = ImageOf(hDstImage);
  // Both rectangles are tested before a pixel is written, and one that sticks out is refused
  // rather than clipped: in an image 100 wide, left 60 with width 50 fails.
  if (!RectangleInside(source, left, top, width, height) ||
      !RectangleInside(destination, dstLeft, dstTop, width, height)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  NBool matchPalette = NTrue;
  // Whether indices may be copied as they are is decided here from the two images, whereas
  // NImageConvertEx and NImageExportEx leave that choice to their callers.
  N_CHECK(ChooseMatchPalette(source, destination, &matchPalette));
  N_CHECK(nraster::ConvertRectangle(nraster::DestinationRectangleOf(destination, dstLeft, dstTop),
                                    nraster::SourceRectangleOf(source, left, top), width, height,
                                    matchPalette));
  return N_OK;
}

// Writes a rectangle of the image into caller memory described by the format, values, palette and
// stride arguments.
NResult NImageExportEx(HNImage hImage, NUInt left, NUInt top, NUInt width, NUInt height,
                       NPixelFormat pixelFormat, const void* pMinValue, const void* pMaxValue,
                       const void* pPalette, NUInt paletteLength, NUInt stride,
                       void* const* arPlanes, NUInt dstLeft, NUInt dstTop, NBool matchPalette) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const NImage& image = ImageOf(hImage);
  // This covers the source side alone. The destination has no known size, so its planes must have
  // room for the rectangle at (dstLeft, dstTop).
  if (!RectangleInside(image, left, top, width, height)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK(nraster::ConvertRectangle({{pixelFormat, pMinValue, pMaxValue, pPalette, paletteLength},
                                     stride,
                                     arPlanes,
                                     dstLeft,
                                     dstTop},
                                    nraster::SourceRectangleOf(image, left, top), width, height,
                                    matchPalette));
  return N_OK;
}

// Exports the whole image to the start of the caller's planes, with null values and no palette for
// the destination.
NResult NImageExport(HNImage hImage, NPixelFormat pixelFormat, NUInt stride,
                     void* const* arPlanes) {
  NErrorReset();
  // NImageExportEx tests the handle too, but the width and height are read from the image before
  // that call.
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const NImage& image = ImageOf(hImage);
  return NImageExportEx(hImage, 0, 0, image.width, image.height, pixelFormat, nullptr, nullptr,
                        nullptr, 0, stride, arPlanes, 0, 0, NTrue);
}
