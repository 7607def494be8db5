// A pixel format together with the values and palette that give its samples
// their meaning: one side of a conversion, or the source from which a new
// image derives its palette.
#pragma once

#include "rasterlib/ImageLayout.h"

namespace nraster {

struct PixelDescription {
  NPixelFormat pixelFormat = 0;
  // NULL for the format's default minimum and maximum.
  const void* minValue = nullptr;
  const void* maxValue = nullptr;
  // Entries in the palette entry format, or NULL.
  const void* palette = nullptr;
  NUInt paletteLength = 0;
};

inline PixelDescription DescriptionOf(const NImage& image) {
  return {image.pixelFormat, image.minValue, image.maxValue, image.palette, image.paletteLength};
}

}  // namespace nraster
