// A skinned dialog's skin stretched once to its client size, so that a
// repaint is one copy and no stretch.
#pragma once

#include "platform/WinDef.h"
#include "platform/WinGdi.h"

namespace zandrel {

class BackgroundCache {
 public:
  BackgroundCache() = default;
  ~BackgroundCache() { Release(); }
  BackgroundCache(const BackgroundCache&) = delete;
  BackgroundCache& operator=(const BackgroundCache&) = delete;

  // Replaces the cache with the whole skin stretched over the window's
  // client area.
  void Rebuild(HWND window, HBITMAP skin);
  // Copies the cache to the client area's origin of `target`; nothing before
  // the first Rebuild.
  void CopyTo(HDC target) const;
  // The cache's context, null before the first Rebuild.
  HDC Dc() const { return dc_; }

 private:
  void Release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  SIZE size_{};
};

}  // namespace zandrel
