// Draws a bitmap from its steps and stores it as a bitmap resource holds it:
// a packed 24-bit DIB, that is a 40-byte BITMAPINFOHEADER followed by the
// rows, bottom row first, three bytes blue, green, red per pixel, each row
// padded to a multiple of four bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "resgen/ResourceSource.h"

namespace resgen {

std::vector<std::uint8_t> PaintDib(const BitmapDrawing& bitmap);

}  // namespace resgen
