// What an edit shows of its text: one line from the first visible
// character, a password as stars, the selection highlighted and the caret
// while it has the focus.
#pragma once

#include <cstddef>
#include <string>

#include "controls/edit/EditText.h"
#include "platform/GdiText.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

class EditView {
 public:
  // The character a password edit shows for each of its own.
  static constexpr wchar_t kPasswordCharacter = L'*';

  // Scrolls as little as shows the caret, and no further right than needs.
  void ScrollToCaret(HWND edit, HFONT font, const EditText& text);
  // The text position nearest to the client x coordinate.
  std::size_t PositionAt(HWND edit, HFONT font, const EditText& text, int x) const;
  // Paints the edit's update area (a WM_PAINT).
  void Paint(HWND edit, HFONT font, const EditText& text, bool focused) const;

 private:
  std::size_t scroll_ = 0;  // the first character shown
};

}  // namespace platform::user32::controls
