// Palettes of indexed images: the palette a new image starts with, and the
// entry nearest to a colour.
#pragma once

#include "NPixelFormat.h"

// *pIndex = the entry nearest to the colour *pValue, a pixel value of the
// palette entry format: the smallest sum of squared differences of red,
// green, blue (and the fourth sample when entries have an extra channel),
// samples taken as plain numbers. The lowest index wins a tie; an empty
// palette answers 0.
NResult NPaletteFindNearestEntry(const void* pPalette, NPixelFormat paletteEntryFormat,
                                 const void* pValue, NUInt paletteLength, NInt* pIndex);

// The palette of a new image of pixelFormat (NULL and 0 for a format without
// indices): a copy of the given palette, else the source image's palette
// converted, else a default palette. *pMatchPalette tells whether source
// pixels must be matched by colour when they are converted into the image.
// The palette is a new block from NAlloc, freed with NFree.
NResult NImagePreparePalette(NPixelFormat pixelFormat, const void* minValue, const void* maxValue,
                             const void* palette, NUInt paletteLength, NPixelFormat srcPixelFormat,
                             const void* srcMinValue, const void* srcMaxValue,
                             const void* srcPalette, NUInt srcPaletteLength, void** ppPalette,
                             NUInt* pPaletteLength, NBool* pMatchPalette);
