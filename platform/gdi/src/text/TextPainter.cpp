/*
 * Lays out a line by walking a pen through it and blends the glyphs into the target's pixels.
 * Measuring and drawing both move the pen through Next, so a line's width and the places of its
 * glyphs agree. Draw fills the background first, then hands the cached image of each glyph that
 * may be visible to Blend, which works through the pieces of the clip.
 */
#include "text/TextPainter.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi {
namespace {

constexpr LONG kTabColumns = 8;

bool IsControl(wchar_t character) { return character < 0x20 || character == 0x7F; }

// a over b by coverage, per channel, rounded.
Rgb Mix(Rgb a, Rgb b, unsigned coverage) {
  // Adding 127 before the division rounds to the nearest value: 200 over 100 at coverage 128 is
  // (25600 + 12700 + 127) / 255 = 150. No channel can exceed 255, so none carries into its
  // neighbour.
  Rgb result = 0;
  for (unsigned shift = 0; shift <= 16; shift += 8) {
    const unsigned top = a >> shift & 0xFF;
    const unsigned under = b >> shift & 0xFF;
    result |= ((top * coverage + under * (255 - coverage) + 127) / 255) << shift;
  }
  return result;
}

}  // namespace

// The pen stays within the coordinates however long the line, so that a
// line's width and every place along it are defined.
LONG TextPainter::Next(wchar_t character, LONG start, LONG x) {
  if (character == L'\t' && expandTabs_) {
    // At least 1, since the next line divides by it and a face may report an average width of 0.
    const LONG tab = std::max<LONG>(1, kTabColumns * glyphs_.Metrics().averageWidth);
    // With an average width of 7 the stops are 56 apart: a pen 60 past the start moves to 112, and
    // one exactly on 56 also moves to 112. The 64-bit difference cannot overflow.
    return ClampCoordinate(start + (std::int64_t{x} - start) / tab * tab + tab);
  }
  if (IsControl(character)) return x;
  return ClampCoordinate(std::int64_t{x} + glyphs_.Advance(static_cast<char32_t>(character)));
}

LONG TextPainter::Width(std::wstring_view text) {
  LONG x = 0;
  for (const wchar_t character : text) x = Next(character, 0, x);
  return x;
}

void TextPainter::Draw(const DrawTarget& target, std::wstring_view text, LONG x, LONG top,
                       const Box& limit, const std::vector<std::size_t>& underlined, bool opaque) {
  const Box clipBounds = target.clip.Bounds();
  const Box visible = Intersection(limit, clipBounds);
  const LONG height = CellHeight();
  if (visible.IsEmpty() || top >= visible.bottom || top + height <= visible.top) return;
  const LONG baseline = top + glyphs_.Metrics().ascent;
  const Rgb color = RgbOf(target.state.textColor);
  // This must come before the glyphs, because partly covered pixels are mixed with what is already
  // in the surface.
  if (opaque) {
    const Box cells = Intersection({x, top, x + Width(text), top + height}, limit);
    if (!cells.IsEmpty()) FillBox(target, cells, target.ValueOf(target.state.backgroundColor));
  }
  const std::uint32_t underlineValue = target.ValueOf(target.state.textColor);
  LONG pen = x;
  for (std::size_t i = 0; i < text.size() && pen < visible.right; ++i) {
    const wchar_t character = text[i];
    const LONG next = Next(character, x, pen);
    // The largest advance is added as slack for glyphs that reach past their own advance. Skipped
    // characters still move the pen.
    if (!IsControl(character) && next + glyphs_.Metrics().maxWidth > visible.left) {
      Blend(target, glyphs_.Image(static_cast<char32_t>(character)), pen, baseline, visible, color);
    }
    if (std::find(underlined.begin(), underlined.end(), i) != underlined.end()) {
      // One pixel row, with one row left free under the baseline; a character without width gives
      // an empty box.
      const Box line = Intersection({pen, baseline + 1, next, baseline + 2}, limit);
      if (!line.IsEmpty()) FillBox(target, line, underlineValue);
    }
    pen = next;
  }
}

void TextPainter::Blend(const DrawTarget& target, const GlyphImage& image, LONG x, LONG baseline,
                        const Box& limit, Rgb color) {
  const LONG left = x + image.left;
  // The image's top counts upwards from the baseline: baseline 20 and top 12 start the glyph at
  // row 8.
  const LONG top = baseline - image.top;
  const Box glyph = Intersection({left, top, left + image.width, top + image.height}, limit);
  if (glyph.IsEmpty()) return;
  Surface& pixels = target.Pixels();
  const PixelFormat& format = pixels.Format();
  std::uint32_t value = 0;
  target.clip.ForEachPiece(glyph, [&](const Box& piece) {
    for (LONG y = piece.top; y < piece.bottom; ++y) {
      // Coverage is indexed from the uncut corner of the glyph, so a clipped piece still picks its
      // own rows and columns.
      const BYTE* coverage =
          image.coverage.data() + static_cast<std::size_t>(y - top) * image.width;
      for (LONG px = piece.left; px < piece.right; ++px) {
        const unsigned amount = coverage[px - left];
        if (amount == 0) continue;
        // Full coverage replaces the pixel, so the old value need not be read.
        if (amount == 255) {
          value = format.ValueOf(color);
        } else {
          pixels.ReadValues(y, px, 1, &value);
          value = format.ValueOf(Mix(color, format.ColorOf(value), amount));
        }
        pixels.WriteValues(y, px, 1, &value);
      }
    }
  });
}

}  // namespace platform::gdi
