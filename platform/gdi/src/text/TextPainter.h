// Measuring and drawing one line of text with a font's glyphs.
#pragma once

#include <string_view>
#include <vector>

#include "draw/DrawTarget.h"
#include "text/GlyphCache.h"

namespace platform::gdi {

class TextPainter {
 public:
  // Tabs advance to the next multiple of eight average widths when expanded,
  // and like every other control character take no room otherwise.
  TextPainter(GlyphCache& glyphs, bool expandTabs) : glyphs_(glyphs), expandTabs_(expandTabs) {}

  LONG CellHeight() const { return glyphs_.Metrics().ascent + glyphs_.Metrics().descent; }
  LONG Width(std::wstring_view text);
  // The pen position after the character, drawn at x on a line that starts
  // at `start` (where tab stops are counted from).
  LONG Next(wchar_t character, LONG start, LONG x);

  // Draws the line with its cells' top left at (x, top), inside both the
  // target's clip and the limit; only the glyphs that reach into both are
  // rasterised. The characters at the `underlined` indices are underlined.
  // Fills the cells with the background colour first when `opaque`.
  void Draw(const DrawTarget& target, std::wstring_view text, LONG x, LONG top, const Box& limit,
            const std::vector<std::size_t>& underlined, bool opaque);

 private:
  void Blend(const DrawTarget& target, const GlyphImage& image, LONG x, LONG baseline,
             const Box& limit, Rgb color);

  GlyphCache& glyphs_;
  bool expandTabs_;
};

// A box no drawing reaches past.
inline constexpr Box kUnlimited = {-kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate,
                                   kMaxCoordinate};

}  // namespace platform::gdi
