// The brush FillRect takes for a system colour: its COLOR_* index plus one,
// which needs no GDI object and so nothing to delete.
#pragma once

#include <cstdint>

#include "platform/GdiDrawing.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

inline HBRUSH SystemBrush(int colour) {
  return reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(colour + 1));
}

}  // namespace platform::user32::controls
