/*
 * Keeps a single line of edit text scrolled, hit-tested and painted, with `scroll_` as the one
 * piece of state: the index of the leftmost character shown. ScrollToCaret is what changes it;
 * PositionAt and Paint read it, and both cap it to the text length because the text may have
 * shrunk since the last scroll. Each works on the string as displayed and measures it from the
 * first visible character, so clicks, highlight and caret refer to the same positions. Measuring
 * needs the edit's font in a context, borrowed from the window outside painting and taken from the
 * paint scope inside it.
 */
#include "controls/edit/EditView.h"

#include <algorithm>

#include "controls/common/ControlFont.h"
#include "controls/common/PaintScope.h"
#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"

namespace platform::user32::controls {

namespace {

// Pixels kept free left and right of the text.
constexpr int kMargin = 2;

DWORD StyleOf(HWND edit) { return static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_STYLE)); }

std::wstring Shown(HWND edit, const EditText& text) {
  if ((StyleOf(edit) & ES_PASSWORD) == 0) return text.Text();
  // One star stands for each wchar_t, so an index into the shown string is also an index into the
  // real text.
  return std::wstring(text.Text().size(), EditView::kPasswordCharacter);
}

int WidthOf(HDC context, const std::wstring& shown, std::size_t from, std::size_t to) {
  // The positions are unsigned, so a reversed range has to stop here; the subtraction below would
  // wrap to a huge length.
  if (to <= from) return 0;
  SIZE size{};
  GetTextExtentPoint32W(context, shown.c_str() + from, static_cast<int>(to - from), &size);
  return size.cx;
}

// The smallest start from which shown[start, end) fits in `width`; widths
// shrink as the start grows, so a binary search finds it.
std::size_t FirstFitting(HDC context, const std::wstring& shown, std::size_t end, int width) {
  // With 10-pixel characters, end 8 and width 35, the probes are 4 (40, too wide), 6 (20, fits)
  // and 5 (30, fits), giving 5. The result never passes `end`, where the run is empty.
  std::size_t low = 0;
  std::size_t high = end;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (WidthOf(context, shown, middle, end) <= width) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

int TextWidth(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  // An edit narrower than its margins counts as zero wide, so an empty run still fits and the
  // search has an answer.
  return std::max(0, static_cast<int>(client.right) - 2 * kMargin);
}

// The edit's own context with its font, for measuring outside painting.
class MeasuringContext {
 public:
  MeasuringContext(HWND edit, HFONT font) : edit_(edit), context_(GetDC(edit)) {
    if (context_ != nullptr) previous_ = SelectObject(context_, font);
  }
  ~MeasuringContext() {
    if (context_ == nullptr) return;
    // The context gets its former font back before it is released, so the caller's font is not
    // left selected in it.
    SelectObject(context_, previous_);
    ReleaseDC(edit_, context_);
  }
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  HDC Get() const { return context_; }

 private:
  HWND edit_;
  HDC context_;
  HGDIOBJ previous_ = nullptr;
};

// Draws shown[from, to) at x and gives the x after it.
int DrawRun(HDC context, const std::wstring& shown, std::size_t from, std::size_t to, int x,
            int y) {
  if (to <= from) return x;
  TextOutW(context, x, y, shown.c_str() + from, static_cast<int>(to - from));
  return x + WidthOf(context, shown, from, to);
}

}  // namespace

void EditView::ScrollToCaret(HWND edit, HFONT font, const EditText& text) {
  const MeasuringContext measuring(edit, font);
  if (measuring.Get() == nullptr) return;
  const std::wstring shown = Shown(edit, text);
  const int width = TextWidth(edit);
  const std::size_t caret = text.Caret();
  // The lower bound keeps the text up to the caret within the width, the upper keeps the caret
  // from falling left of the view. With bounds 5 and 8, a scroll of 2 becomes 5, 9 becomes 8 and 6
  // stays. The step after this cannot hide the caret, since the start that fits the whole text is
  // never below the one that fits the text up to the caret.
  scroll_ = std::clamp(scroll_, FirstFitting(measuring.Get(), shown, caret, width), caret);
  // Text deleted at the end lets earlier text come back into view.
  scroll_ = std::min(scroll_, FirstFitting(measuring.Get(), shown, shown.size(), width));
}

std::size_t EditView::PositionAt(HWND edit, HFONT font, const EditText& text, int x) const {
  const MeasuringContext measuring(edit, font);
  const std::wstring shown = Shown(edit, text);
  const std::size_t first = std::min(scroll_, shown.size());
  if (measuring.Get() == nullptr) return first;
  const int target = x - kMargin;
  // The last position whose left edge lies at or before the target...
  std::size_t low = first;
  std::size_t high = shown.size();
  while (low < high) {
    // Rounds up because `low` moves to `middle`: with high = low + 1, rounding down would probe
    // `low` again without end.
    const std::size_t middle = low + (high - low + 1) / 2;
    if (WidthOf(measuring.Get(), shown, first, middle) <= target) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // ...or the next one when the target lies nearer to it.
  if (low < shown.size()) {
    // With 10-pixel characters from position 0 and target 26, `low` is 2; its edge is 6 away and
    // the next only 4, so the answer is 3. A tie stays on the left, and a target left of the text
    // gives the first visible position.
    const int before = WidthOf(measuring.Get(), shown, first, low);
    const int after = WidthOf(measuring.Get(), shown, first, low + 1);
    if (after - target < target - before) ++low;
  }
  return low;
}

void EditView::Paint(HWND edit, HFONT font, const EditText& text, bool focused) const {
  const PaintScope paint(edit);
  const HDC context = paint.Context();
  if (context == nullptr) return;
  const RECT& client = paint.Client();
  // The class draws through its parent's context (CS_PARENTDC), which
  // reaches past the edit: keep the text inside.
  IntersectClipRect(context, client.left, client.top, client.right, client.bottom);
  const DWORD style = StyleOf(edit);
  // A read-only or disabled edit asks for its colours as a static control does.
  const bool typing = (style & ES_READONLY) == 0 && IsWindowEnabled(edit);
  FillRect(context, &client,
           QueryColours(edit, context, typing ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC));
  const SelectedFont selected(context, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  // A font taller than the edit starts at the top edge, so it loses its bottom rather than both
  // ends.
  const int y = std::max(0, static_cast<int>(client.bottom - metrics.tmHeight) / 2);
  const std::wstring shown = Shown(edit, text);
  const std::size_t first = std::min(scroll_, shown.size());
  const bool showSelection = focused || (style & ES_NOHIDESEL) != 0;
  // Both ends are held at or after the first visible character. Scrolled to 4, a selection of 2 to
  // 6 is highlighted from 4 to 6, and one of 1 to 3 collapses to nothing. With the selection
  // hidden both equal `first`, so the last run draws all the text.
  const std::size_t start = std::max(first, showSelection ? text.SelectionStart() : first);
  const std::size_t end = std::max(start, showSelection ? text.SelectionEnd() : first);
  if (!IsWindowEnabled(edit)) SetTextColor(context, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(context, TRANSPARENT);
  int x = DrawRun(context, shown, first, start, kMargin, y);
  // The previous colours are kept so that the text after the selection looks like the text before
  // it.
  const COLORREF textColour = SetTextColor(context, GetSysColor(COLOR_HIGHLIGHTTEXT));
  const COLORREF background = SetBkColor(context, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(context, OPAQUE);
  x = DrawRun(context, shown, start, end, x, y);
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, textColour);
  SetBkColor(context, background);
  DrawRun(context, shown, end, shown.size(), x, y);
  // A caret scrolled off to the left would measure as zero wide and show up at the margin, so it
  // is left out.
  if (focused && !text.HasSelection() && text.Caret() >= first) {
    const int caretX = kMargin + WidthOf(context, shown, first, text.Caret());
    const RECT caret{caretX, y, caretX + 1, y + metrics.tmHeight};
    FillRect(context, &caret, SystemBrush(COLOR_WINDOWTEXT));
  }
}

}  // namespace platform::user32::controls
