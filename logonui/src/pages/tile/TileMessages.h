// The timers and messages of the logon tile and its background window.
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

// The tile's twice-a-second look at the service's mode, the mouse and its
// own repaints.
inline constexpr UINT_PTR kTileTimer = 33808;
inline constexpr UINT kTilePeriodMs = 500;
// The background starts the wizard once it has been on screen this long.
inline constexpr UINT_PTR kBackgroundStartTimer = 33809;
inline constexpr UINT kBackgroundStartDelayMs = 300;
// Posted by the background to itself: run the wizard flow.
inline constexpr UINT kRunWizardMessage = 33797;

// The tile's template and buttons; the background uses the template too.
inline constexpr UINT kTileTemplate = 103;
inline constexpr int kFaceLogonButton = 1026;
inline constexpr int kManagerButton = 1029;

// The wizard types the tile's buttons start.
inline constexpr int kWizardFaceLogon = 1;
inline constexpr int kWizardManager = 2;

}  // namespace zandrel
