// The "Edit" class: a single-line edit box, password edits included.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user32::controls
