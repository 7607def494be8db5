// The palette that pixels of one description take in an indexed format.
#pragma once

#include "image/PixelDescription.h"

namespace nraster {

// The source palette converted to the destination's entry format when the
// source is indexed and its palette fits, else the destination's default
// palette (a gray ramp for a gray source); NULL and 0 for a destination that
// is not indexed. The palette is the caller's to free with NFree.
NResult ConvertPalette(NPixelFormat pixelFormat, const void* pMinValue, const void* pMaxValue,
                       const PixelDescription& source, void** ppPalette, NUInt* pPaletteLength,
                       NBool* pMatchPalette);

}  // namespace nraster
