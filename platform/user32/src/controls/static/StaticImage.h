// The bitmap an SS_BITMAP static shows, and who deletes it: the one the
// static loaded from its template it deletes itself; one given through
// STM_SETIMAGE stays its giver's.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

class StaticImage {
 public:
  StaticImage() = default;
  ~StaticImage() { Replace(nullptr); }
  StaticImage(const StaticImage&) = delete;
  StaticImage& operator=(const StaticImage&) = delete;

  // Loads the bitmap that the creation text names from the module: an
  // ordinal {0xFFFF, n} as dialog templates carry it, or a name. False when
  // there is none.
  bool LoadNamed(HINSTANCE module, LPCWSTR name);

  // Shows `bitmap` (the giver's) and gives back the one shown before when it
  // was a giver's too. A bitmap the static loaded itself is deleted here
  // instead of handed out: its handle was never seen by the caller, who
  // therefore could not delete it, and would leak it.
  HBITMAP Replace(HBITMAP bitmap);

  HBITMAP Get() const { return bitmap_; }

 private:
  HBITMAP bitmap_ = nullptr;
  bool owned_ = false;
};

}  // namespace platform::user32::controls
