/*
 * Finds windows by walking the window lists with a predicate, and acts on them through simulated
 * cursor, button and key input. Points come in as client coordinates and become screen coordinates
 * before the cursor moves or a pixel is read. PumpUntil works the thread's message queue and the
 * virtual clock together, moving time on only when no message waits.
 */
#include "ui/UiDriver.h"

#include <vector>

#include "platform/Clock.h"

namespace platform::ui {

namespace {

POINT OnScreen(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

// The first window that `matches`, among the top-level windows and then
// below `parent` (when given).
HWND FindFirst(HWND parent, const std::function<bool(HWND)>& matches) {
  struct Search {
    const std::function<bool(HWND)>& matches;
    HWND found = nullptr;
  } search{matches};
  // A lambda without captures converts to the plain callback pointer, so the search travels
  // through the LPARAM. Returning FALSE ends the walk at the first match.
  const auto visit = [](HWND window, LPARAM state) -> BOOL {
    auto& s = *reinterpret_cast<Search*>(state);
    if (!s.matches(window)) return TRUE;
    s.found = window;
    return FALSE;
  };
  if (parent == nullptr) {
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
  } else {
    EnumChildWindows(parent, visit, reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

}  // namespace

HWND FindByTemplate(const DialogTemplate* dialogTemplate) {
  return FindFirst(nullptr,
                   [&](HWND window) { return TemplateOfDialog(window) == dialogTemplate; });
}

HWND FindByClass(std::wstring_view className) {
  return FindFirst(nullptr, [&](HWND window) {
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring_view(name, static_cast<std::size_t>(length)) == className;
  });
}

HWND FindById(HWND parent, int id) {
  return FindFirst(parent, [&](HWND window) { return GetDlgCtrlID(window) == id; });
}

void Click(HWND window, POINT point) {
  MoveCursor(OnScreen(window, point));
  PressLeftButton();
  ReleaseLeftButton();
}

void Hover(HWND window, POINT point) { MoveCursor(OnScreen(window, point)); }

void Drag(HWND window, POINT from, POINT by) {
  const POINT start = OnScreen(window, from);
  MoveCursor(start);
  PressLeftButton();
  MoveCursor(POINT{start.x + by.x, start.y + by.y});
  ReleaseLeftButton();
}

void Type(std::wstring_view text) {
  for (wchar_t character : text) TypeCharacter(character);
}

void Press(UINT virtualKey) { PressKey(virtualKey); }

void AdvanceClock(std::chrono::milliseconds by) { platform::AdvanceClock(by); }

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
  const auto end = ReadClock().monotonic + limit;
  MSG message{};
  while (!done()) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // The quit message is already off the queue and is not posted again; the result is whatever
      // the condition says now.
      if (message.message == WM_QUIT) return done();
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    // Reached only with an empty queue, so waiting messages are handled even past the limit. With
    // a limit of 30 ms and steps of 10, an idle thread gets three advances and then false.
    if (ReadClock().monotonic >= end) return false;
    platform::AdvanceClock(step);
  }
  return true;
}

void PumpFor(std::chrono::milliseconds span) {
  PumpUntil([] { return false; }, span);
}

std::wstring TextOf(HWND window) {
  // One extra character for the terminator GetWindowTextW writes; the resize to the count it
  // returns cuts that off again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool IsPainted(HWND window) {
  if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
  BOOL painted = TRUE;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE)) return TRUE;
        *reinterpret_cast<BOOL*>(param) = FALSE;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&painted));
  return painted != FALSE;
}

COLORREF PixelOf(HWND window, POINT point) {
  HWND top = window;
  while ((GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) != 0) top = GetParent(top);
  POINT inTop = OnScreen(window, point);
  RECT topRect{};
  GetWindowRect(top, &topRect);
  // Bitmap pixels count from the window's outer corner, not its client area: with the top-level
  // window at (100, 50), screen point (110, 80) is pixel (10, 30).
  inTop.x -= topRect.left;
  inTop.y -= topRect.top;
  DIBSECTION section{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; any other size means there are no
  // pixel bits to read.
  if (GetObjectW(WindowBitmap(top), sizeof(section), &section) != sizeof(section)) return kNoPixel;
  const BITMAP& bitmap = section.dsBm;
  if (inTop.x < 0 || inTop.y < 0 || inTop.x >= bitmap.bmWidth || inTop.y >= bitmap.bmHeight)
    return kNoPixel;
  const auto* row = static_cast<const BYTE*>(bitmap.bmBits) +
                    static_cast<std::size_t>(inTop.y) * bitmap.bmWidthBytes;
  // Four bytes a pixel, stored blue, green, red.
  const BYTE* pixel = row + static_cast<std::size_t>(inTop.x) * 4;
  return RGB(pixel[2], pixel[1], pixel[0]);
}

}  // namespace platform::ui
