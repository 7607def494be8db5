// The bitmap a shadow's picture is computed into and handed to the layered
// window from: a 32-bit bottom-up DIB section selected into a memory
// context, kept while the picture's size stays, so that updating the shadow
// of a dialog that moves or is restyled allocates nothing.
#pragma once

#include <cstdint>

#include "controls/shadow/ShadowImage.h"
#include "platform/WinDef.h"
#include "platform/WinGdi.h"

namespace zandrel {

class ShadowCanvas {
 public:
  ShadowCanvas() = default;
  ~ShadowCanvas() { Release(); }
  ShadowCanvas(const ShadowCanvas&) = delete;
  ShadowCanvas& operator=(const ShadowCanvas&) = delete;

  // A canvas of the size, made anew only when the size changed; false when
  // no bitmap could be made.
  bool Fit(int width, int height);
  // Where ShadowImage writes: image row 0 is the DIB's last stored row.
  ShadowPixels Pixels() const;
  HDC Dc() const { return dc_; }
  void Release();

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  SIZE size_{};
};

}  // namespace zandrel
