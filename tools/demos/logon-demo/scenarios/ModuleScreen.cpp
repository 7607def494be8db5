#include "scenarios/ModuleScreen.h"

#include "logonuihost/ModuleWindows.h"
#include "platform/WinSynch.h"
#include "stage/AsciiText.h"

namespace logondemo {

namespace {

constexpr WORD kTilePage = 103;
constexpr int kFaceButton = 1026;
// Where a person's mouse rests on the tile to show its buttons.
constexpr POINT kOnTheTile{60, 60};
// The buttons show before their first paint is composed.
constexpr DWORD kButtonsPaintMs = 200;

}  // namespace

HWND ShowFaceButton(HMODULE module) {
  const HWND tile = logonuihost::AwaitModuleDialog(module, kTilePage, kPagePatience);
  const HWND button =
      tile ? logonuihost::HoverTile(tile, kOnTheTile, kFaceButton, kPagePatience) : nullptr;
  if (button != nullptr) Sleep(kButtonsPaintMs);
  return button;
}

std::string TextOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return Narrow(text);
}

}  // namespace logondemo
