// A bitmap selected into a memory context of its own, the two made and
// freed together: the drawing surface of the skin cache and of the shadow's
// picture.
#pragma once

#include "platform/WinGdi.h"

namespace zandrel {

class MemoryBitmap {
 public:
  MemoryBitmap() = default;
  ~MemoryBitmap() { Reset(); }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;

  // Frees what it held and takes `bitmap` (none: stays empty) into a new
  // context compatible with `like` (null: the screen). False when the
  // bitmap is null.
  bool Reset(HBITMAP bitmap = nullptr, HDC like = nullptr);
  // Null while empty.
  HDC Dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace zandrel
