// DrawTextW: prefixes, lines, word breaks, alignment and the rectangle's clip.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exports/Guarded.h"
#include "objects/PixelsHeld.h"
#include "platform/GdiDrawing.h"
#include "text/TextPainter.h"

namespace gdi = platform::gdi;
using platform::ClampCoordinate;
using platform::gdi::Box;
using platform::gdi::TextPainter;

namespace {

// Text as it will be drawn. Line positions and underline marks both index this text, not the
// caller's, which may hold more ampersands.
struct Shown {
  std::wstring text;
  // Indices into text of the characters an ampersand marked.
  std::vector<std::size_t> underlined;
};

// "&x" shows x underlined and "&&" one ampersand.
Shown StripPrefixes(std::wstring_view text, bool prefixes) {
  Shown shown;
  shown.text.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An ampersand that ends the text marks nothing and is shown. "A&&B&C" becomes "A&BC" with
    // index 3, the C, underlined.
    if (prefixes && text[i] == L'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != L'&') shown.underlined.push_back(shown.text.size());
    }
    shown.text.push_back(text[i]);
  }
  return shown;
}

// A half-open range of the shown text, without the line break or the spaces it was broken at.
struct Line {
  std::size_t start;
  std::size_t end;
};

// The end of the longest run of [start, end) that fits the width, broken
// after the last space that lets it fit; a word wider than the width is
// broken between characters when `breakWords`, else kept whole.
std::size_t BreakAt(TextPainter& painter, std::wstring_view text, std::size_t start,
                    std::size_t end, LONG width, bool breakWords) {
  std::size_t fits = start;
  std::size_t lastSpace = std::wstring_view::npos;
  LONG reached = 0;
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == L' ') lastSpace = i;
    reached = painter.Next(text[i], 0, reached);
    // Spaces may run past the width without causing a break. If each character advances 6, "ab cde
    // fg" in a width of 36 breaks at the f, and the result is 6, the index of the space before it.
    if (reached > width && text[i] != L' ') {
      if (lastSpace != std::wstring_view::npos) return lastSpace;
      // At least one character is taken even when none fits, or the loop in SplitLines would not
      // advance.
      if (breakWords) return std::max(fits, start + 1);
      std::size_t wordEnd = i;
      while (wordEnd < end && text[wordEnd] != L' ') ++wordEnd;
      return wordEnd;
    }
    fits = i + 1;
  }
  return end;
}

std::vector<Line> SplitLines(TextPainter& painter, std::wstring_view text, UINT format,
                             LONG width) {
  std::vector<Line> lines;
  // Line breaks in the text do not split it here; the whole text is one line.
  if ((format & DT_SINGLELINE) != 0) return {{0, text.size()}};
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    // One past the size marks the last paragraph and ends the loop. Since a start equal to the
    // size still runs, empty text gives one empty line, and "a\n" gives two lines.
    const std::size_t next = end == std::wstring_view::npos ? text.size() + 1 : end + 1;
    if (end == std::wstring_view::npos) end = text.size();
    const std::size_t paragraphEnd = end > start && text[end - 1] == L'\r' ? end - 1 : end;
    std::size_t from = start;
    // The body runs at least once, so an empty paragraph still takes up a line. Each pass either
    // consumes characters or stops at a space that is then skipped, so it ends.
    do {
      std::size_t to = paragraphEnd;
      if ((format & DT_WORDBREAK) != 0) {
        to = BreakAt(painter, text, from, paragraphEnd, width, (format & DT_EDITCONTROL) != 0);
      }
      lines.push_back({from, to});
      from = to;
      // The spaces a line was broken at start no line.
      while (from < paragraphEnd && text[from] == L' ') ++from;
    } while (from < paragraphEnd);
    start = next;
  }
  return lines;
}

std::vector<std::size_t> UnderlinedIn(const Shown& shown, const Line& line) {
  std::vector<std::size_t> inside;
  for (const std::size_t at : shown.underlined) {
    // Marks are rebased to the line: index 7 in a line starting at 5 becomes 2.
    if (at >= line.start && at < line.end) inside.push_back(at - line.start);
  }
  return inside;
}

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  return gdi::Guarded<int>(0, [&]() -> int {
    // Null text is accepted only with a count of 0; a negative count reads up to the terminator
    // and so needs a pointer.
    if (rect == nullptr || (text == nullptr && count != 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const std::optional<gdi::DrawTarget> target = gdi::TargetOf(dc);
    if (!target) return 0;
    const gdi::PixelsHeld held(*target->bitmap);
    const std::wstring_view whole = count < 0
                                        ? std::wstring_view(text)
                                        : std::wstring_view(text, static_cast<std::size_t>(count));
    const Shown shown = StripPrefixes(whole, (format & DT_NOPREFIX) == 0);

    // Keeps the font locked until the call returns, because the painter works on this cache
    // throughout. It is taken after the pixels.
    gdi::Font::Glyphs glyphs(*target->state.font);
    TextPainter painter(*glyphs, (format & DT_EXPANDTABS) != 0);
    const LONG lineHeight = painter.CellHeight();
    // The rectangle within the coordinates, so that its width and the
    // places of its lines are defined whatever the caller gives.
    const RECT bounds = {ClampCoordinate(rect->left), ClampCoordinate(rect->top),
                         ClampCoordinate(rect->right), ClampCoordinate(rect->bottom)};
    const LONG width = bounds.right - bounds.left;
    std::vector<Line> lines = SplitLines(painter, shown.text, format, width);
    const std::wstring_view all = shown.text;
    const auto linesHeight = [&](std::size_t count) {
      // Many lines can exceed a LONG, so the product is 64 bits wide and clamped where a height is
      // returned.
      return std::int64_t{lineHeight} * static_cast<std::int64_t>(count);
    };

    // Measuring returns before any drawing. The right edge becomes left plus the widest line,
    // whether that narrows or widens the rectangle.
    if ((format & DT_CALCRECT) != 0) {
      LONG widest = 0;
      for (const Line& line : lines) {
        widest = std::max(widest, painter.Width(all.substr(line.start, line.end - line.start)));
      }
      const LONG height = ClampCoordinate(linesHeight(lines.size()));
      *rect = {bounds.left, bounds.top, ClampCoordinate(std::int64_t{bounds.left} + widest),
               ClampCoordinate(std::int64_t{bounds.top} + height)};
      return height;
    }

    // An edit control shows no line that the bottom would cut, but always
    // the first.
    if ((format & DT_EDITCONTROL) != 0 && (format & DT_SINGLELINE) == 0) {
      const auto fitting =
          std::max<LONG>(1, (bounds.bottom - bounds.top) / std::max<LONG>(1, lineHeight));
      if (lines.size() > static_cast<std::size_t>(fitting))
        lines.resize(static_cast<std::size_t>(fitting));
    }
    LONG top = bounds.top;
    const bool single = (format & DT_SINGLELINE) != 0;
    // Vertical placement applies to single lines only, and centring wins over the bottom. A line
    // of 12 in a height of 40 starts 14 down.
    if (single && (format & DT_VCENTER) != 0) {
      top = bounds.top + (bounds.bottom - bounds.top - lineHeight) / 2;
    } else if (single && (format & DT_BOTTOM) != 0) {
      top = bounds.bottom - lineHeight;
    }
    const Box limit = (format & DT_NOCLIP) != 0
                          ? gdi::kUnlimited
                          : Box{bounds.left, bounds.top, bounds.right, bounds.bottom};
    const bool opaque = target->state.backgroundMode == OPAQUE;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const Line& line = lines[n];
      const std::wstring_view shownLine = all.substr(line.start, line.end - line.start);
      LONG x = bounds.left;
      if ((format & (DT_CENTER | DT_RIGHT)) != 0) {
        // A width of 100 and a line of 60 leave 40, so centring moves it 20 and right alignment
        // 40. A line wider than the rectangle gives negative room and starts left of it.
        const LONG room = width - painter.Width(shownLine);
        x += (format & DT_RIGHT) != 0 ? room : room / 2;
      }
      painter.Draw(*target, shownLine, target->X(x), target->Y(top + linesHeight(n)),
                   target->InBitmap(limit), UnderlinedIn(shown, line), opaque);
    }
    // A placed single line reports the distance from the rectangle's top to the line's bottom: 14
    // + 12 = 26 when centred in 40, and 40 at the bottom.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)) != 0) return top + lineHeight - bounds.top;
    return ClampCoordinate(linesHeight(lines.size()));
  });
}
