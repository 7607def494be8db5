// The window text of a control, read and drawn.
#pragma once

#include <string>

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

std::wstring WindowText(HWND window);

// Draws the window's text with DrawTextW in the context's font and text
// colour over what is there; a disabled window's text is grey.
void DrawWindowText(HDC context, HWND window, RECT area, UINT format);

}  // namespace platform::user32::controls
