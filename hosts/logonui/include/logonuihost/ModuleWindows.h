// The windows a loaded credential-provider module shows on its own threads,
// worked as a person at the logon screen works them: find the module's page
// by its dialog template, hover the tile until its buttons show, click one.
//
// The waits are in host time: they wait for another thread to get its work
// done, which no platform clock can hurry.
#pragma once

#include <chrono>
#include <functional>

#include "platform/WinModule.h"
#include "platform/WinUser.h"

namespace logonuihost {

// Polls `done` every host millisecond until it holds (true) or `limit` has
// passed (false).
bool AwaitInHostTime(const std::function<bool()>& done, std::chrono::milliseconds limit);

// A visible top-level window of another thread than the caller's, made from
// the module's dialog template `number`; null when none shows within `limit`.
HWND AwaitModuleDialog(HMODULE module, WORD number, std::chrono::milliseconds limit);

// Moves the mouse onto the tile at `hover` (client coordinates) and waits
// for the tile's button `buttonId` to show: the button, or null when it did
// not show within `limit`.
HWND HoverTile(HWND tile, POINT hover, int buttonId, std::chrono::milliseconds limit);

// Presses and releases the left mouse button inside the window.
void ClickWindow(HWND window);

}  // namespace logonuihost
