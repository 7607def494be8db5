// The bridge between images and the GDI layer's bitmaps: what a bitmap's
// description says about its pixels.
#pragma once

#include "formats/bmp/BmpPixels.h"
#include "platform/WinGdi.h"

namespace nraster::bmp {

struct HBitmapLayout {
  NUInt width;
  NUInt height;
  // Entries of the colour table to read; 0 for none.
  NUInt colorCount;
  NUInt redMask;
  NUInt greenMask;
  NUInt blueMask;
  float horzResolution;
  float vertResolution;
  // Method, depth, bytes per row, data size and orientation; masks unset.
  PixelLayout pixels;
};

// Checks the description GetObjectW gave: the plain one of a
// device-dependent bitmap (read top-down, resolutions 0) or, with
// dibSection, that of a DIB section. -13 for a description that breaks the
// rules of bitmaps and BMP headers.
NResult BmpCheckHBitmapDescription(const DIBSECTION& description, bool dibSection,
                                   HBitmapLayout& layout);

}  // namespace nraster::bmp
