// Draws the rich edit's text: paragraphs ("\r\n", or "\n" for a line
// break) wrapped at spaces to the width of the area, each run in its own
// font, the runs of a line sharing one baseline, tabs at every half inch.
// A word wider than the area keeps its line and is cut at the edge; the
// text is scrolled up by a number of pixels, and what lies outside the area
// is cut off.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/GdiText.h"

namespace platform::user32::richedit {

// The text from `start` up to the next run's start is drawn in `font`.
struct FontRun {
  std::size_t start;
  HFONT font;
};

// `runs` is in order of starts, the first at 0, and not empty.
void PaintRichText(HDC dc, const RECT& area, LONG scrolled, std::wstring_view text,
                   std::span<const FontRun> runs);

// The bottom of each line the text wraps into at `width`, from the text's
// top; none for no text.
std::vector<LONG> RichTextLineBottoms(HDC dc, LONG width, std::wstring_view text,
                                      std::span<const FontRun> runs);

}  // namespace platform::user32::richedit
