// The screen as the compositor draws it, and PNG files of it for a person to
// look at. The files go to the build tree's screenshots/<suite>/.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/WinUser.h"

namespace platform::ui {

// A screen-sized 32-bit DIB section with the visible top-level windows
// composed onto the desktop colour; with `only`, that window alone. The
// caller deletes it; null when composing failed.
HBITMAP ComposeScreen(HWND only = nullptr);

// Writes the bitmap as a PNG file at `file`; false when writing failed.
bool WritePngFile(HBITMAP bitmap, const std::filesystem::path& file);

// Writes the bitmap as screenshots/<suite>/<name>.png and gives the path;
// an empty path when writing failed.
std::filesystem::path WritePng(HBITMAP bitmap, std::string_view suite, std::string_view name);

// ComposeScreen and WritePng in one.
std::filesystem::path SaveScreenshot(std::string_view suite, std::string_view name,
                                     HWND only = nullptr);

}  // namespace platform::ui
