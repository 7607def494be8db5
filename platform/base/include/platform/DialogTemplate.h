// A dialog template as a record: what a dialog resource holds, kept as
// constant data instead of packed bytes, so that a generated table can write
// it directly and the window manager reads it without parsing. Positions and
// sizes are in dialog units (DLU); the window manager turns them into pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/WinTypes.h"

// Dialog styles, in the low bits of a template's window style.
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;

namespace platform {

// One control of a template.
struct DialogControl {
  // The window class, for example L"Button", L"Static", L"Edit",
  // L"SysListView32"; never empty.
  std::wstring_view className;
  int id = 0;
  // Position and size in dialog units; sizes are never negative.
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring_view text;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  // Position (relative to the owner, or the screen) and size in dialog units.
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  std::wstring_view caption;
  // The font of the dialog and its controls when `style` has DS_SETFONT:
  // face name and size in points.
  std::wstring_view fontFace;
  WORD pointSize = 0;
  std::span<const DialogControl> controls;
};

}  // namespace platform
