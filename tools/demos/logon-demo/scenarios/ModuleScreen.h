// The module's windows as a person at the screen finds them, whichever host
// loaded it: its pages by their dialog templates, the tile whose face
// button shows under the mouse, and how long the pages take.
#pragma once

#include <chrono>
#include <string>

#include "platform/WinModule.h"
#include "platform/WinUser.h"

namespace logondemo {

inline constexpr wchar_t kModuleName[] = L"GlimraCredentialProvider";
inline constexpr WORD kCapturePage = 101;
// The UI thread's work; generous for a loaded machine.
inline constexpr std::chrono::seconds kPagePatience{20};
// The capture page's first paint is bare; the camera's first frames come a
// few tenths of a second later.
inline constexpr DWORD kFirstFramesMs = 400;

// Rests the mouse on the module's tile until its face button shows and is
// painted: the button, or null when the tile or the button did not show.
HWND ShowFaceButton(HMODULE module);

// A window's text; the module's texts are ASCII.
std::string TextOf(HWND window);

}  // namespace logondemo
