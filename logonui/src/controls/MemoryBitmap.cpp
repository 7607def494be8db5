/*
 * Replaces the bitmap and context pair, releasing the old pair first.
 */
#include "controls/MemoryBitmap.h"

namespace zandrel {

bool MemoryBitmap::Reset(HBITMAP bitmap, HDC like) {
  if (dc_ != nullptr) {
    // GDI will not delete a bitmap that is still selected into a context, so the original one goes
    // back first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
  }
  if (bitmap == nullptr) return false;
  bitmap_ = bitmap;
  dc_ = CreateCompatibleDC(like);
  previous_ = SelectObject(dc_, bitmap_);
  return true;
}

}  // namespace zandrel
