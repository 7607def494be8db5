// Where the rich edit's view stands in its text: a pixel position from 0 to
// the text's height less the view's, moved by whole lines (the bar's arrows
// and the wheel, three lines a notch), by the view's height (the bar's page
// areas) or to a point (the thumb, the top, the bottom).
#pragma once

#include <vector>

#include "controls/scrollbar/VerticalScrollBar.h"

namespace platform::user32::richedit {

class TextScroll {
 public:
  // The bottoms of the text's lines from its top, in order; the view's
  // height. The position stays, within the new range.
  void Measure(std::vector<LONG> lineBottoms, LONG view);

  LONG Position() const { return position_; }
  // Whether there is text below or above the view to scroll to.
  bool CanScroll() const { return Furthest() > 0; }
  controls::ScrollRange Range() const { return {view_, Total(), position_}; }

  // Each answers whether the position moved.
  bool LinesDown(int lines);
  bool LinesUp(int lines);
  bool PageDown() { return MoveTo(position_ + view_); }
  bool PageUp() { return MoveTo(position_ - view_); }
  // Within the range.
  bool MoveTo(LONG position);
  // Turns of the wheel, WHEEL_DELTA a notch; parts of a notch add up.
  bool Wheel(int delta);

 private:
  LONG Total() const { return lineBottoms_.empty() ? 0 : lineBottoms_.back(); }
  LONG Furthest() const;

  std::vector<LONG> lineBottoms_;
  LONG view_ = 0;
  LONG position_ = 0;
  int wheel_ = 0;
};

}  // namespace platform::user32::richedit
