#include "controls/richedit/TextScroll.h"

#include <algorithm>
#include <utility>

namespace platform::user32::richedit {

namespace {

// What a notch of the wheel scrolls, as the system's default has it.
constexpr int kWheelLines = 3;

}  // namespace

void TextScroll::Measure(std::vector<LONG> lineBottoms, LONG view) {
  lineBottoms_ = std::move(lineBottoms);
  view_ = std::max<LONG>(view, 0);
  position_ = std::clamp(position_, LONG{0}, Furthest());
}

LONG TextScroll::Furthest() const { return std::max<LONG>(Total() - view_, 0); }

bool TextScroll::MoveTo(LONG position) {
  const LONG moved = std::clamp(position, LONG{0}, Furthest());
  if (moved == position_) return false;
  position_ = moved;
  return true;
}

// A line down puts the next line's top at the top of the view.
bool TextScroll::LinesDown(int lines) {
  LONG target = position_;
  for (int i = 0; i < lines; ++i) {
    const auto next = std::upper_bound(lineBottoms_.begin(), lineBottoms_.end(), target);
    if (next == lineBottoms_.end()) break;
    target = *next;
  }
  return MoveTo(target);
}

// A line up puts the top of the line above the view's top there.
bool TextScroll::LinesUp(int lines) {
  LONG target = position_;
  for (int i = 0; i < lines && target > 0; ++i) {
    const auto above = std::lower_bound(lineBottoms_.begin(), lineBottoms_.end(), target);
    target = above == lineBottoms_.begin() ? 0 : *(above - 1);
  }
  return MoveTo(target);
}

bool TextScroll::Wheel(int delta) {
  wheel_ += delta;
  const int lines = wheel_ * kWheelLines / WHEEL_DELTA;
  wheel_ -= lines * WHEEL_DELTA / kWheelLines;
  if (lines > 0) return LinesUp(lines);
  if (lines < 0) return LinesDown(-lines);
  return false;
}

}  // namespace platform::user32::richedit
