// Pens: the colour and width of lines, or no line at all.
#pragma once

#include <memory>

#include "objects/ObjectTable.h"

namespace platform::gdi {

class Pen : public GdiObject {
 public:
  Pen(bool visible, LONG width, COLORREF color) : visible_(visible), width_(width), color_(color) {}

  bool IsVisible() const { return visible_; }
  LONG Width() const { return width_; }
  COLORREF Color() const { return color_; }

 private:
  bool visible_;
  LONG width_;
  COLORREF color_;
};

// WHITE_PEN, BLACK_PEN (which new contexts hold) or NULL_PEN; NULL for any
// other number.
std::shared_ptr<Pen> StockPen(int object);

}  // namespace platform::gdi
