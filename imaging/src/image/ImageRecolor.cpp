// Recolouring: an image in another pixel format or value range, either as a
// converted copy or as a view that shares the image's pixels.
#include "image/ImageRecolor.h"

#include <algorithm>
#include <cstring>

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "nbase/NObjectHelpers.h"
#include "RasterLib.h"
#include "image/PaletteConversion.h"
#include "image/ScopedBlock.h"
#include "pixels/PixelValues.h"

using nraster::ImageOf;
using nraster::PixelFormatFields;
using nraster::RecolorSharing;
using nraster::ScopedBlock;

namespace {

// Gray levels of an unsigned gray image are palette indices when the index
// width equals the sample width; its value range tells the order.
RecolorSharing GrayLevelsAsIndices(const NImage& image, NUInt indexBits) {
  const PixelFormatFields fields = nraster::FieldsOf(image);
  if (fields.colorSpace != nraster::kColorSpaceGray || fields.extraChannel != nraster::kExtraNone ||
      fields.sampleType != nraster::kSampleUnsigned || fields.IsIndexed() ||
      fields.BitsPerSample() != indexBits) {
    return RecolorSharing::kNone;
  }
  // One sample of at most 8 bits: the values are single bytes.
  const NByte white = static_cast<NByte>((1u << indexBits) - 1);
  const NByte min = *static_cast<const NByte*>(image.minValue);
  const NByte max = *static_cast<const NByte*>(image.maxValue);
  if (min == 0 && max == white) return RecolorSharing::kInOrder;
  if (min == white && max == 0) return RecolorSharing::kReversed;
  return RecolorSharing::kNone;
}

// A converted copy that reads as an ordinary image of the format: the
// image's range is stretched onto the requested one, then the copy takes the
// format's default values.
NResult RecoloredCopy(HNImage hImage, NPixelFormat pixelFormat, const void* minValue,
                      const void* maxValue, HNImage* pHImage) {
  const NImage& image = ImageOf(hImage);
  ScopedBlock defaultMin;
  ScopedBlock defaultMax;
  N_CHECK(NPixelFormatCreateMinValue(defaultMin.Out(), nullptr, pixelFormat));
  N_CHECK(NPixelFormatCreateMaxValue(defaultMax.Out(), nullptr, pixelFormat));
  N_CHECK(NImageCreateFromImageEx2(pixelFormat, minValue, maxValue, nullptr, 0, 0,
                                   image.horzResolution, image.vertResolution, hImage, pHImage));
  NImage& copy = ImageOf(*pHImage);
  NFree(copy.minValue);
  NFree(copy.maxValue);
  copy.minValue = defaultMin.Release();
  copy.maxValue = defaultMax.Release();
  return N_OK;
}

void ReversePalette(const NImage& view) {
  const std::size_t entrySize = nraster::FieldsOf(view).PixelValueSize();
  NByte* first = static_cast<NByte*>(view.palette);
  NByte* last = first + std::size_t{view.paletteLength - 1} * entrySize;
  for (; first < last; first += entrySize, last -= entrySize) {
    std::swap_ranges(first, first + entrySize, last);
  }
}

// A view over the image's planes whose palette shows them in the requested
// format and range.
NResult SharedView(const NImage& image, NPixelFormat pixelFormat, const void* minValue,
                   const void* maxValue, RecolorSharing sharing, HNImage* pHImage) {
  ScopedBlock palette;
  NUInt paletteLength = 0;
  NBool matchPalette = NFalse;
  N_CHECK(nraster::ConvertPalette(pixelFormat, minValue, maxValue, nraster::DescriptionOf(image),
                                  palette.Out(), &paletteLength, &matchPalette));
  N_CHECK(NImageCreateWrapperEx(pixelFormat, nullptr, nullptr, palette.get(), paletteLength,
                                image.width, image.height, image.stride, image.horzResolution,
                                image.vertResolution, image.planes, NFalse, pHImage));
  if (sharing == RecolorSharing::kReversed) ReversePalette(ImageOf(*pHImage));
  return N_OK;
}

}  // namespace

namespace nraster {

NResult NImageCanRecolorInPlace(const NImage& image, NPixelFormat pixelFormat, const void* minValue,
                                const void* maxValue, RecolorSharing* pSharing) {
  *pSharing = RecolorSharing::kNone;
  if (pixelFormat == image.pixelFormat) {
    NBool minEqual = NFalse;
    NBool maxEqual = NFalse;
    N_CHECK(NPixelValuesEqual(pixelFormat, minValue, image.minValue, &minEqual));
    N_CHECK(NPixelValuesEqual(pixelFormat, maxValue, image.maxValue, &maxEqual));
    if (minEqual && maxEqual) {
      *pSharing = RecolorSharing::kInOrder;
      return N_OK;
    }
  }
  const PixelFormatFields requested = PixelFormatFields::Of(pixelFormat);
  if (!requested.IsIndexed()) return N_OK;
  const PixelFormatFields fields = FieldsOf(image);
  if (fields.IsIndexed()) {
    if (fields.IndexBits() == requested.IndexBits()) *pSharing = RecolorSharing::kInOrder;
    return N_OK;
  }
  *pSharing = GrayLevelsAsIndices(image, requested.IndexBits());
  return N_OK;
}

}  // namespace nraster

NResult RasterLibRecolorImage(HNImage hImage, NPixelFormat pixelFormat, const void* pMinValue,
                              const void* pMaxValue, NBool bMustShare, NBool bMayShare,
                              HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pHImage);
  if (!NPixelFormatIsValid(pixelFormat)) return nbase::Fail(N_E_ARGUMENT);
  ScopedBlock minValue;
  ScopedBlock maxValue;
  N_CHECK(NPixelFormatCreateMinValue(minValue.Out(), pMinValue, pixelFormat));
  N_CHECK(NPixelFormatCreateMaxValue(maxValue.Out(), pMaxValue, pixelFormat));
  const NImage& image = ImageOf(hImage);
  RecolorSharing sharing = RecolorSharing::kNone;
  if (bMustShare || bMayShare) {
    N_CHECK(nraster::NImageCanRecolorInPlace(image, pixelFormat, minValue.get(), maxValue.get(),
                                             &sharing));
  }
  if (sharing != RecolorSharing::kNone) {
    return SharedView(image, pixelFormat, minValue.get(), maxValue.get(), sharing, pHImage);
  }
  if (bMustShare) return nbase::Fail(N_E_ARGUMENT);
  return RecoloredCopy(hImage, pixelFormat, minValue.get(), maxValue.get(), pHImage);
}

NResult RasterLibGetGrayscaleColorWrapperEx(HNImage hImage, const NByte* pMinColor,
                                            const NByte* pMaxColor, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const PixelFormatFields fields = nraster::FieldsOf(ImageOf(hImage));
  if (fields.colorSpace != nraster::kColorSpaceGray || fields.BitsPerSample() > 8) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  // The indexed word whose index width is the gray sample width, over 24-bit
  // RGB entries.
  const NPixelFormat viewFormat =
      PixelFormatFields::Make({.colorSpace = nraster::kColorSpaceRgb,
                               .channelCount = 3,
                               .bitsPerSampleLog2 = 3,
                               .indexField = fields.bitsPerSampleLog2 + 1});
  return RasterLibRecolorImage(hImage, viewFormat, pMinColor, pMaxColor, NTrue, NTrue, pHImage);
}
