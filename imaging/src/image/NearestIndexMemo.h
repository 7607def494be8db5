// The palette index that setting an indexed pixel writes for a colour. The
// nearest-entry search weighs every entry of the palette; an image painted
// pixel by pixel asks it again and again for the colours it has asked
// before, so each thread remembers the answers for the last palette it
// searched.
#pragma once

#include "rasterlib/ImageLayout.h"

namespace nraster {

// NPaletteFindNearestEntry's index (or failure) for the colour, given in the
// image's palette entry format.
NResult NearestPaletteIndex(const NImage& image, const void* color, NInt* index);

}  // namespace nraster
