// The private messages, timer and commands of the skinned dialogs, beside
// the transparency messages their controls send (controls/
// TransparencyMessages.h).
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

// Posted to itself: switch the drop shadow on or off as the style says.
inline constexpr UINT kShadowOnMessage = 33794;
// Posted to itself: the skin changed, rebuild the cache and repaint.
inline constexpr UINT kBackgroundChangedMessage = 33795;
// Asks the controller once a second whether every page must end.
inline constexpr UINT_PTR kStopPollTimer = 33805;
inline constexpr UINT kStopPollPeriodMs = 1000;

// The help command of the frame (F1) and a page's help button.
inline constexpr int kHelpCommand = 57670;
inline constexpr int kHelpButton = 1057;

// The dialog result of the exit button, of Close and of a stop request.
inline constexpr int kExitResult = 8;

}  // namespace zandrel
