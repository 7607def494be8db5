// The client area of a control taken as a whole: how tall it is, and
// repainting all of it after a change that moves or restyles its content.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

inline int ClientHeight(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.bottom;
}

inline void RedrawClient(HWND window) { InvalidateRect(window, nullptr, TRUE); }

}  // namespace platform::user32::controls
