// The colour beneath every window of a composed screen (support/Screenshot.h):
// a gap between windows shows, and a test of a picture can tell what was
// drawn from what was not.
#pragma once

#include <cstdint>

namespace platform::ui {

// An opaque dark teal, as a 32-bit pixel stores it (alpha, red, green, blue).
inline constexpr std::uint32_t kDesktopColour = 0xFF006080;

}  // namespace platform::ui
