#include "controls/richedit/RichEditControl.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "controls/richedit/RichTextPainter.h"
#include "controls/richedit/RtfReader.h"
#include "controls/richedit/RunFonts.h"
#include "controls/richedit/StreamIn.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"
#include "platform/RichEdit.h"
#include "platform/RichOle.h"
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

void SetText(HWND window, RichEditState& state, std::wstring text,
             const std::vector<RtfRun>& runs = {}) {
  state.text = std::move(text);
  state.runFonts.Make(runs);
  InvalidateRect(window, nullptr, TRUE);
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

void Paint(HWND window, const RichEditState& state) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const RECT inside{client.left + kMargin, client.top + kMargin / 2, client.right - kMargin,
                    client.bottom};
  const FontRun plain[] = {{0, state.font != nullptr
                                   ? state.font
                                   : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))}};
  const std::span<const FontRun> runs = state.runFonts.Runs();
  PaintRichText(dc, inside, state.text, runs.empty() ? std::span<const FontRun>(plain) : runs);
  EndPaint(window, &paint);
}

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
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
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
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace platform::user32::richedit
