// How a skinned dialog's drop shadow looks: carried by the dialog styles and
// handed unchanged to the shadow window.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

namespace zandrel {

struct ShadowParameters {
  std::uint8_t enable = 0;      // 1: the dialog has a drop shadow
  std::int8_t size = 0;         // pixels the shadow extends beyond the dialog on every side
  std::uint8_t sharpness = 5;   // width of the soft edge
  std::uint8_t darkness = 150;  // alpha of the solid part
  std::int8_t xOffset = 5;
  std::int8_t yOffset = 5;
  COLORREF color = 0;
};

}  // namespace zandrel
