#include "controls/richedit/RichTextPainter.h"

#include <algorithm>

#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/GdiText.h"

namespace platform::user32::richedit {

namespace {

// RTF's default tab stops: every 720 twips, half an inch at 96 pixels per inch.
constexpr LONG kTabStop = 48;

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

// A word with the spaces after it, or a tab alone; never beyond its run.
struct Piece {
  std::size_t start;
  std::size_t end;
  std::size_t inkEnd;  // before the trailing spaces
  bool tab;
};

// Where a line ends, where the next begins, and its height about the baseline.
struct Line {
  std::size_t end;
  std::size_t next;
  LONG ascent;
  LONG descent;
};

class Lines {
 public:
  Lines(HDC dc, std::wstring_view text, std::span<const FontRun> runs, LONG width)
      : dc_(dc), text_(text), runs_(runs), width_(width) {}

  // Measures the line that starts at `from`; with `shown`, draws it with its
  // top at `top` as measured before.
  Line Lay(std::size_t from, const Line* shown, LONG left, LONG top) {
    Line line{from, from, 0, 0};
    LONG x = 0;
    std::size_t at = from;
    const std::size_t limit = shown != nullptr ? shown->end : text_.size();
    while (at < limit && !IsLineEnd(text_[at])) {
      const std::size_t run = RunAt(at);
      const Piece piece = PieceAt(at, run);
      const TEXTMETRICW metrics = Select(run);
      const LONG ink = piece.tab ? NextTab(x) - x : Extent(piece.start, piece.inkEnd);
      // A word that does not fit starts the next line, unless it is the first.
      if (at > from && x + ink > width_) break;
      if (shown != nullptr && !piece.tab) {
        TextOutW(dc_, left + x, top + shown->ascent - metrics.tmAscent, text_.data() + piece.start,
                 static_cast<int>(piece.end - piece.start));
      }
      line.ascent = std::max(line.ascent, metrics.tmAscent);
      line.descent = std::max(line.descent, metrics.tmDescent);
      x += piece.tab ? ink : Extent(piece.start, piece.end);
      at = piece.end;
    }
    line.end = at;
    line.next = at;
    if (at < text_.size() && IsLineEnd(text_[at])) {
      line.next += text_.compare(at, 2, L"\r\n") == 0 ? 2 : 1;
    }
    if (at == from) {
      // An empty line is as high as the font its paragraph mark is in.
      const TEXTMETRICW metrics = Select(RunAt(std::min(from, text_.size() - 1)));
      line.ascent = metrics.tmAscent;
      line.descent = metrics.tmDescent;
    }
    return line;
  }

 private:
  std::size_t RunAt(std::size_t at) {
    while (run_ + 1 < runs_.size() && runs_[run_ + 1].start <= at) ++run_;
    while (run_ > 0 && runs_[run_].start > at) --run_;
    return run_;
  }

  std::size_t RunEnd(std::size_t run) const {
    return run + 1 < runs_.size() ? runs_[run + 1].start : text_.size();
  }

  Piece PieceAt(std::size_t at, std::size_t run) const {
    if (text_[at] == L'\t') return {at, at + 1, at + 1, true};
    const std::size_t limit = RunEnd(run);
    std::size_t end = at;
    while (end < limit && text_[end] != L' ' && text_[end] != L'\t' && !IsLineEnd(text_[end])) {
      ++end;
    }
    const std::size_t inkEnd = end;
    while (end < limit && text_[end] == L' ') ++end;
    return {at, end, inkEnd, false};
  }

  TEXTMETRICW Select(std::size_t run) {
    SelectObject(dc_, runs_[run].font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics;
  }

  // The width of the text in the font of the run last selected.
  LONG Extent(std::size_t start, std::size_t end) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text_.data() + start, static_cast<int>(end - start), &size);
    return size.cx;
  }

  static LONG NextTab(LONG x) { return (x / kTabStop + 1) * kTabStop; }

  HDC dc_;
  std::wstring_view text_;
  std::span<const FontRun> runs_;
  LONG width_;
  std::size_t run_ = 0;
};

}  // namespace

void PaintRichText(HDC dc, const RECT& area, LONG scrolled, std::wstring_view text,
                   std::span<const FontRun> runs) {
  if (text.empty() || runs.empty()) return;
  // The clip and the fonts the lines select go back as they were.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  Lines lines(dc, text, runs, area.right - area.left);
  LONG top = area.top - scrolled;
  std::size_t from = 0;
  while (from < text.size() && top < area.bottom) {
    const Line line = lines.Lay(from, nullptr, area.left, top);
    const LONG bottom = top + line.ascent + line.descent;
    // Lines above the view are only measured.
    if (bottom > area.top) lines.Lay(from, &line, area.left, top);
    top = bottom;
    from = line.next;
  }
  RestoreDC(dc, saved);
}

std::vector<LONG> RichTextLineBottoms(HDC dc, LONG width, std::wstring_view text,
                                      std::span<const FontRun> runs) {
  std::vector<LONG> bottoms;
  if (text.empty() || runs.empty()) return bottoms;
  const HGDIOBJ previous = SelectObject(dc, runs.front().font);
  Lines lines(dc, text, runs, width);
  LONG top = 0;
  for (std::size_t from = 0; from < text.size();) {
    const Line line = lines.Lay(from, nullptr, 0, top);
    top += line.ascent + line.descent;
    bottoms.push_back(top);
    from = line.next;
  }
  SelectObject(dc, previous);
  return bottoms;
}

}  // namespace platform::user32::richedit
