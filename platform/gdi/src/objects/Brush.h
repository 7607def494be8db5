// Solid brushes: the pattern of the raster operations.
#pragma once

#include "objects/ObjectTable.h"

namespace platform::gdi {

class Brush : public GdiObject {
 public:
  explicit Brush(COLORREF color) : color_(color) {}

  COLORREF Color() const { return color_; }
  LOGBRUSH Describe() const { return {BS_SOLID, color_, 0}; }

 private:
  COLORREF color_;
};

}  // namespace platform::gdi
