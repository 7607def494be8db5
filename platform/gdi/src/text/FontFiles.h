// Which face file serves a font, and opening it with the fallbacks.
#pragma once

#include <memory>

#include "platform/GdiText.h"
#include "text/FontFace.h"

namespace platform::gdi {

inline constexpr LONG kDefaultFontHeight = 16;
inline constexpr LONG kMaxFontHeight = 1024;

// The face of the face table for the description, at its height; DejaVu Sans
// when that file is missing or bad, then the built-in font.
std::unique_ptr<FontFace> OpenFace(const LOGFONTW& description);

}  // namespace platform::gdi
