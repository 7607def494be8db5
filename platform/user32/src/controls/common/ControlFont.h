// The font a control draws its text with: the one its dialog or owner gave
// it through WM_SETFONT (never owned by the control), else the stock font.
#pragma once

#include "platform/GdiText.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

class ControlFont {
 public:
  // Answers WM_SETFONT (redrawing when its lParam asks to) and WM_GETFONT;
  // false for any other message.
  bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The font to select for drawing; never null.
  HFONT Get() const;

 private:
  HFONT given_ = nullptr;
};

// Selects a font into a context for a scope and puts the previous one back.
class SelectedFont {
 public:
  SelectedFont(HDC context, HFONT font)
      : context_(context), previous_(SelectObject(context, font)) {}
  ~SelectedFont() { SelectObject(context_, previous_); }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC context_;
  HGDIOBJ previous_;
};

}  // namespace platform::user32::controls
