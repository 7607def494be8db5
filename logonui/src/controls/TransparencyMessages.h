// How transparent controls and their skinned dialog talk: a control asks
// the dialog to paint the skin under it, and the dialog repaints the controls
// marked with the property when the skin changes.
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

// wParam: the control's device context; lParam: the control's window.
inline constexpr UINT kPaintBackgroundMessage = 33790;
// A control answering 1 repaints itself when the background changes.
inline constexpr UINT kRepaintsItselfMessage = 33791;
inline constexpr wchar_t kTransparentControlProperty[] = L"###tranparentctrl_tag###";

}  // namespace zandrel
