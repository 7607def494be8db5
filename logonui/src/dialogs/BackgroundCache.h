// A skinned dialog's skin stretched once to its client size, so that a
// repaint is one copy and no stretch.
#pragma once

#include "controls/MemoryBitmap.h"
#include "platform/WinDef.h"
#include "platform/WinGdi.h"

namespace zandrel {

class BackgroundCache {
 public:
  // Replaces the cache with the whole skin stretched over the window's
  // client area.
  void Rebuild(HWND window, HBITMAP skin);
  // Copies the cache to the client area's origin of `target`; nothing before
  // the first Rebuild.
  void CopyTo(HDC target) const;
  // The cache's context, null before the first Rebuild.
  HDC Dc() const { return cache_.Dc(); }

 private:
  MemoryBitmap cache_;
  SIZE size_{};
};

}  // namespace zandrel
