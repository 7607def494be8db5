// Composing the screen: the window layer hands over its top-level windows'
// pixels from the bottom of the z-order up, and each is drawn onto a
// screen-sized 32-bit bitmap, clipped by its region, in one of four ways.
#pragma once

#include <cstddef>

#include "platform/GdiApi.h"
#include "platform/GdiRegions.h"
#include "platform/WinGdi.h"

namespace platform::gdi {

enum class LayerBlend {
  kOpaque,        // every pixel covers what lies beneath
  kColorKey,      // pixels of the key colour let what lies beneath show
  kPerPixelAlpha  // 32-bit pixels with premultiplied alpha in the top byte
};

struct ComposeLayer {
  // 32 bits per pixel: a DIB section or a device-dependent bitmap.
  HBITMAP pixels;
  // Where the bitmap's top-left pixel lands on the screen.
  LONG x;
  LONG y;
  // The part of the bitmap that is shown, in its own coordinates; NULL for
  // all of it.
  HRGN region;
  LayerBlend blend;
  // Applied over the blend (255: none). Premultiplied integers throughout:
  // the layer's pixel s (its channels and alpha a scaled by the constant
  // alpha, rounded) lands as s + floor((d * (255 - a) + 127) / 255) on the
  // pixel d beneath, channel by channel.
  BYTE constantAlpha;
  // The colour that kColorKey leaves out.
  COLORREF key;
};

// Draws the layers onto the screen bitmap (32 bits per pixel), the first one
// lowest. FALSE with ERROR_INVALID_HANDLE for a handle that names no bitmap
// or region, and with ERROR_INVALID_PARAMETER for a bitmap that is not 32
// bits per pixel; nothing is drawn then.
WINGDIAPI BOOL ComposeLayers(HBITMAP screen, const ComposeLayer* layers, std::size_t count);

}  // namespace platform::gdi
