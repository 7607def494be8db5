/*
 * Reads a window's text into a string and draws it, leaving the context's text colour and
 * background mode as they were found.
 */
#include "controls/common/ControlText.h"

#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"

namespace platform::user32::controls {

std::wstring WindowText(HWND window) {
  // The extra unit is for the terminator: five characters get six slots, GetWindowTextW returns 5,
  // and the resize trims to that.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void DrawWindowText(HDC context, HWND window, RECT area, UINT format) {
  const std::wstring text = WindowText(window);
  if (text.empty()) return;
  const int previousMode = SetBkMode(context, TRANSPARENT);
  const COLORREF previousColour = IsWindowEnabled(window)
                                      ? GetTextColor(context)
                                      : SetTextColor(context, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &area, format);
  SetTextColor(context, previousColour);
  SetBkMode(context, previousMode);
}

}  // namespace platform::user32::controls
