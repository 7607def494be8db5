/*
 * Works out the palette that pixels of one description take in another format by handing both
 * sides to NImagePreparePalette. Two exported calls lead to it: one gathers the source description
 * from loose arguments, the other takes it from an image's own fields. Both reset the error state
 * first and then share one helper, so equal descriptions go through the same derivation.
 */
#include "image/PaletteConversion.h"

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "nbase/NObjectHelpers.h"
#include "pixels/Palettes.h"

namespace nraster {

// The nullptr and 0 after the destination's values stand where its own palette would go, so the
// result is derived from the source.
NResult ConvertPalette(NPixelFormat pixelFormat, const void* pMinValue, const void* pMaxValue,
                       const PixelDescription& source, void** ppPalette, NUInt* pPaletteLength,
                       NBool* pMatchPalette) {
  // The palette a new image of the format would derive from the source.
  N_CHECK(NImagePreparePalette(pixelFormat, pMinValue, pMaxValue, nullptr, 0, source.pixelFormat,
                               source.minValue, source.maxValue, source.palette,
                               source.paletteLength, ppPalette, pPaletteLength, pMatchPalette));
  return N_OK;
}

}  // namespace nraster

NResult NImageConvertPalette(NPixelFormat dstPixelFormat, const void* pDstMinValue,
                             const void* pDstMaxValue, NPixelFormat srcPixelFormat,
                             const void* pSrcMinValue, const void* pSrcMaxValue,
                             const void* pSrcPalette, NUInt srcPaletteLength, void** ppPalette,
                             NUInt* pPaletteLength, NBool* pMatchPalette) {
  NErrorReset();
  return nraster::ConvertPalette(
      dstPixelFormat, pDstMinValue, pDstMaxValue,
      {srcPixelFormat, pSrcMinValue, pSrcMaxValue, pSrcPalette, srcPaletteLength}, ppPalette,
      pPaletteLength, pMatchPalette);
}

NResult NImageExportPalette(HNImage hImage, NPixelFormat pixelFormat, const void* pMinValue,
                            const void* pMaxValue, void** ppPalette, NUInt* pPaletteLength,
                            NBool* pMatchPalette) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  // The description holds pointers into the image, not copies, so the image must stay unchanged
  // until the call returns.
  return nraster::ConvertPalette(pixelFormat, pMinValue, pMaxValue,
                                 nraster::DescriptionOf(nraster::ImageOf(hImage)), ppPalette,
                                 pPaletteLength, pMatchPalette);
}
