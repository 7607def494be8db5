// The bitmap a shadow's picture is computed into and handed to the layered
// window from: a 32-bit bottom-up DIB section in a memory context, kept
// while the picture's size stays, so that updating the shadow of a dialog
// that moves or is restyled allocates nothing.
#pragma once

#include <cstdint>

#include "controls/MemoryBitmap.h"
#include "controls/shadow/ShadowImage.h"
#include "platform/WinDef.h"

namespace zandrel {

class ShadowCanvas {
 public:
  // A canvas of the size, made anew only when the size changed; false when
  // no bitmap could be made.
  bool Fit(int width, int height);
  // Where ShadowImage writes: image row 0 is the DIB's last stored row.
  ShadowPixels Pixels() const;
  HDC Dc() const { return memory_.Dc(); }
  void Release();

 private:
  MemoryBitmap memory_;
  std::uint32_t* bits_ = nullptr;
  SIZE size_{};
};

}  // namespace zandrel
