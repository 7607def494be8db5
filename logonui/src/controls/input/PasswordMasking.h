// How a password edit keeps the typed password out of its window: the
// window shows one placeholder per character, and every change of the
// window text is folded into the real text, which lives only in wiping
// strings (StringSecured wipes also what a short text keeps inside the
// string object, which a wiping allocator alone never sees).
#pragma once

#include <cstddef>
#include <string_view>

#include "unmanaged/text/StringSecured.h"

namespace zandrel {

// What the window shows for each character of the password.
inline constexpr wchar_t kPasswordPlaceholder = L'\x0001';

// Folds the window's text `shown` (caret at the start of its selection,
// `displayed` placeholders put there last time) into `real`: characters
// removed around the caret leave `real`, a run typed between placeholders
// takes its place in `real`. Every length read from the window is clamped
// to `real`, so a window text out of step (a paste holding a placeholder,
// a text set behind the control's back) never reads past it. True when the
// window no longer shows exactly one placeholder per character of `real`
// and must be rewritten.
bool FoldWindowText(StringSecured& real, std::wstring_view shown, std::size_t caret,
                    std::size_t displayed);

}  // namespace zandrel
