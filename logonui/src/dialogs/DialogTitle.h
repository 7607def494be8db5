// The title a skinned dialog draws over its skin: its window text inside the
// style's title rectangle, over a shadow copy when the style has one.
#pragma once

#include <string_view>

#include "style/StyleRecords.h"

namespace zandrel {

// Draws nothing when the style's title rectangle is empty.
void DrawDialogTitle(HDC dc, const DialogStyleStruct& style, std::wstring_view title);

}  // namespace zandrel
