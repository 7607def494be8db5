// How a button shows its state: plainly in system colours, or by its owner
// (WM_DRAWITEM) for BS_OWNERDRAW.
#pragma once

#include "platform/GdiText.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

struct ButtonLook {
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

// Paints the button's update area (a WM_PAINT) with the font.
void PaintButton(HWND button, HFONT font, const ButtonLook& look);

}  // namespace platform::user32::controls
