// The logon screen once the system password provider's tile has been
// serialised: that tile selected, with the user name and a masked password
// as GetSerialization delivered them. The LogonUI stand-in has no screen of
// its own, so a scenario that logs someone on puts this one over the
// module's windows for its last picture.
#pragma once

#include <cstddef>
#include <string>

#include "platform/GdiText.h"
#include "platform/WinUser.h"

namespace logondemo {

struct SerialisedTile {
  // "Welcome" at logon, "Unlocking" at the lock.
  std::wstring status;
  std::wstring user;
  std::size_t passwordLength = 0;
  // What the picture shows, in a line under the tile.
  std::wstring note;
};

class SerialisedTileScreen {
 public:
  // A top-most window over the whole screen, painted before it returns;
  // throws std::runtime_error when it cannot be made.
  explicit SerialisedTileScreen(SerialisedTile tile);
  ~SerialisedTileScreen();
  SerialisedTileScreen(const SerialisedTileScreen&) = delete;
  SerialisedTileScreen& operator=(const SerialisedTileScreen&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc, const RECT& screen) const;

  SerialisedTile tile_;
  // Made once with the screen, so that a paint only selects them.
  HFONT statusFont_;
  HFONT initialFont_;
  HFONT nameFont_;
  HFONT smallFont_;
  HBRUSH screenBrush_;
  HBRUSH tileBrush_;
  HBRUSH pictureBrush_;
  HBRUSH whiteBrush_;
  HBRUSH inkBrush_;
  HWND window_ = nullptr;
};

}  // namespace logondemo
