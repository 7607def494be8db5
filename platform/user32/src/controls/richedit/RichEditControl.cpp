#include "controls/richedit/RichEditControl.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/richedit/RichTextPainter.h"
#include "controls/richedit/RtfReader.h"
#include "controls/richedit/RunFonts.h"
#include "controls/richedit/StreamIn.h"
#include "controls/richedit/TextScroll.h"
#include "controls/scrollbar/VerticalScrollBar.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"
#include "platform/RichEdit.h"
#include "platform/RichOle.h"
#include "platform/ScreenContext.h"
#include "platform/WinError.h"

namespace platform::user32::richedit {

namespace {

struct RichEditState {
  // Paragraphs end in "\r\n"; DrawTextW breaks at both.
  std::wstring text;
  // The fonts of streamed RTF; none for plain text, which the window's
  // font draws.
  RunFonts runFonts;
  HFONT font = nullptr;
  IRichEditOleCallback* callback = nullptr;  // one reference held
  // Whether the lines and the bar are measured for the present text, font
  // and size.
  bool measured = false;
  bool barShown = false;
  TextScroll scroll;
  // While the thumb is dragged: how far below the thumb's top it was taken.
  std::optional<LONG> thumbGrip;
};

// The space between the client edge and the text.
constexpr int kMargin = 2;

RichEditState* StateOf(HWND window) {
  return reinterpret_cast<RichEditState*>(GetWindowLongPtrW(window, 0));
}

LRESULT Create(HWND window, const CREATESTRUCTW* create) {
  auto* state = new (std::nothrow) RichEditState;
  if (state == nullptr) return FALSE;
  if (create != nullptr && create->lpszName != nullptr) state->text = create->lpszName;
  SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(state));
  return TRUE;
}

void Destroy(HWND window) {
  RichEditState* state = StateOf(window);
  if (state == nullptr) return;
  SetWindowLongPtrW(window, 0, 0);
  if (state->callback != nullptr) state->callback->Release();
  delete state;
}

LRESULT GetText(const RichEditState& state, WPARAM size, LPWSTR buffer) {
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t copied = std::min<std::size_t>(state.text.size(), size - 1);
  std::copy_n(state.text.data(), copied, buffer);
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

// The text, its lines and the bar are measured again before they are next
// drawn or scrolled.
void Remeasure(HWND window, RichEditState& state) {
  state.measured = false;
  InvalidateRect(window, nullptr, TRUE);
}

void SetText(HWND window, RichEditState& state, std::wstring text,
             const std::vector<RtfRun>& runs = {}) {
  state.text = std::move(text);
  state.runFonts.Make(runs);
  state.scroll.MoveTo(0);
  Remeasure(window, state);
}

// Replaces the text with the stream's; what was read before a failure is
// shown all the same, and the failure is left in dwError: the stream's
// (StreamedBytes), or ERROR_INVALID_PARAMETER for RTF that is malformed or
// nested too deep. Only RTF is read: another format is ERROR_NOT_SUPPORTED.
LRESULT StreamIn(HWND window, RichEditState& state, WPARAM format, EDITSTREAM* stream) {
  if (stream == nullptr) return 0;
  stream->dwError = 0;
  if (stream->pfnCallback == nullptr) {
    stream->dwError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  if (format != SF_RTF) {
    stream->dwError = ERROR_NOT_SUPPORTED;
    return 0;
  }
  StreamedBytes read = ReadStream(*stream);
  RtfText rtf = ReadRtf(read.bytes);
  stream->dwError = read.error;
  if (stream->dwError == 0 && rtf.outcome != RtfOutcome::kComplete)
    stream->dwError = ERROR_INVALID_PARAMETER;
  SetText(window, state, std::move(rtf.text), rtf.runs);
  return static_cast<LRESULT>(state.text.size());
}

void SetCallback(RichEditState& state, IRichEditOleCallback* callback) {
  if (callback != nullptr) callback->AddRef();
  if (state.callback != nullptr) state.callback->Release();
  state.callback = callback;
}

void SetReadOnly(HWND window, bool readOnly) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE,
                    readOnly ? (style | ES_READONLY) : (style & ~LONG_PTR{ES_READONLY}));
}

// The runs to draw the text in: the stream's fonts, or for plain text the
// window's font in `plain`.
std::span<const FontRun> RunsOf(const RichEditState& state, FontRun (&plain)[1]) {
  const std::span<const FontRun> runs = state.runFonts.Runs();
  if (!runs.empty()) return runs;
  plain[0] = {0, state.font != nullptr ? state.font
                                       : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))};
  return plain;
}

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// Where the text goes: inside the margins, left of the bar while it shows.
RECT TextArea(const RECT& client, bool barShown) {
  const LONG bar = barShown ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  return RECT{client.left + kMargin, client.top + kMargin / 2, client.right - bar - kMargin,
              client.bottom};
}

RECT BarArea(const RECT& client) {
  return RECT{client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right,
              client.bottom};
}

// Lays the text out in the view: with WS_VSCROLL, text taller than the view
// makes room for the bar and is laid out again in the narrower view.
void Measure(HWND window, RichEditState& state) {
  if (state.measured) return;
  const RECT client = ClientOf(window);
  FontRun plain[1]{};
  const std::span<const FontRun> runs = RunsOf(state, plain);
  const HDC dc = GetDC(window);
  const auto lay = [&](bool barShown) {
    const RECT area = TextArea(client, barShown);
    state.scroll.Measure(RichTextLineBottoms(dc, area.right - area.left, state.text, runs),
                         area.bottom - area.top);
  };
  state.barShown = false;
  lay(false);
  if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL) != 0 && state.scroll.CanScroll()) {
    state.barShown = true;
    lay(true);
  }
  ReleaseDC(window, dc);
  state.measured = true;
}

controls::ScrollBarLayout BarLayout(HWND window, const RichEditState& state) {
  return controls::LayOutScrollBar(BarArea(ClientOf(window)), state.scroll.Range());
}

void Paint(HWND window, RichEditState& state) {
  Measure(window, state);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const RECT client = ClientOf(window);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  FontRun plain[1]{};
  PaintRichText(dc, TextArea(client, state.barShown), state.scroll.Position(), state.text,
                RunsOf(state, plain));
  if (state.barShown) controls::DrawScrollBar(dc, BarLayout(window, state));
  EndPaint(window, &paint);
}

// Runs a move of the view and redraws when it moved.
template <typename Move>
void Scroll(HWND window, RichEditState& state, Move move) {
  Measure(window, state);
  if (move(state.scroll)) InvalidateRect(window, nullptr, TRUE);
}

void ScrollBy(HWND window, RichEditState& state, WORD code, WORD thumbPosition) {
  Scroll(window, state, [&](TextScroll& scroll) {
    switch (code) {
      case SB_LINEUP:
        return scroll.LinesUp(1);
      case SB_LINEDOWN:
        return scroll.LinesDown(1);
      case SB_PAGEUP:
        return scroll.PageUp();
      case SB_PAGEDOWN:
        return scroll.PageDown();
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        return scroll.MoveTo(thumbPosition);
      case SB_TOP:
        return scroll.MoveTo(0);
      case SB_BOTTOM:
        return scroll.MoveTo(scroll.Range().total);
      default:
        return false;
    }
  });
}

// A press on the bar: an arrow moves a line, a page area a page, and the
// thumb is taken to be dragged. Elsewhere: false.
bool PressBar(HWND window, RichEditState& state, POINT point) {
  Measure(window, state);
  if (!state.barShown) return false;
  const controls::ScrollBarLayout bar = BarLayout(window, state);
  switch (controls::HitScrollBar(bar, point)) {
    case controls::ScrollBarPart::kLineUp:
      ScrollBy(window, state, SB_LINEUP, 0);
      return true;
    case controls::ScrollBarPart::kLineDown:
      ScrollBy(window, state, SB_LINEDOWN, 0);
      return true;
    case controls::ScrollBarPart::kPageUp:
      ScrollBy(window, state, SB_PAGEUP, 0);
      return true;
    case controls::ScrollBarPart::kPageDown:
      ScrollBy(window, state, SB_PAGEDOWN, 0);
      return true;
    case controls::ScrollBarPart::kThumb:
      state.thumbGrip = point.y - bar.thumb.top;
      SetCapture(window);
      return true;
    case controls::ScrollBarPart::kNone:
      return false;
  }
  return false;
}

// False when the thumb is not being dragged.
bool DragThumb(HWND window, RichEditState& state, POINT point) {
  if (!state.thumbGrip) return false;
  Scroll(window, state, [&](TextScroll& scroll) {
    const controls::ScrollBarLayout bar = BarLayout(window, state);
    return scroll.MoveTo(
        controls::PositionAtThumb(bar, scroll.Range(), point.y - *state.thumbGrip));
  });
  return true;
}

bool ReleaseThumb(RichEditState& state) {
  if (!state.thumbGrip) return false;
  state.thumbGrip.reset();
  ReleaseCapture();
  return true;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

LRESULT RichEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) return Create(window, reinterpret_cast<CREATESTRUCTW*>(lParam));
  if (message == WM_NCDESTROY) {
    Destroy(window);
    return 0;
  }
  RichEditState* state = StateOf(window);
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT:
      SetText(window, *state, lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"");
      return TRUE;
    case WM_GETTEXT:
      return GetText(*state, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(state->text.size());
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      state->measured = false;
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SIZE:
      Remeasure(window, *state);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole client area
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case EM_SETREADONLY:
      SetReadOnly(window, wParam != 0);
      return TRUE;
    case EM_SETOLECALLBACK:
      SetCallback(*state, reinterpret_cast<IRichEditOleCallback*>(lParam));
      return TRUE;
    case EM_STREAMIN:
      return StreamIn(window, *state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case WM_VSCROLL:
      ScrollBy(window, *state, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      Scroll(window, *state, [delta](TextScroll& scroll) { return scroll.Wheel(delta); });
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (PressBar(window, *state, PointOf(lParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      if (DragThumb(window, *state, PointOf(lParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_LBUTTONUP:
      if (ReleaseThumb(*state)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_CAPTURECHANGED:
      state->thumbGrip.reset();
      return 0;
    case EM_GETSCROLLPOS:
      if (lParam != 0) {
        Measure(window, *state);
        *reinterpret_cast<POINT*>(lParam) = POINT{0, state->scroll.Position()};
      }
      return 1;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace platform::user32::richedit
