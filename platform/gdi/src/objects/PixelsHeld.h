// Holding a bitmap's pixels for one call that reads or writes them.
//
// Every drawing call, copy and composition holds the pixels of the bitmaps
// it touches for as long as it touches them, so that no thread reads pixels
// that another thread has drawn into halfway: a window's surface, which its
// thread paints while the compositor shows it, is the case that matters. A
// bitmap and its views share one lock, as they share their pixels. Two
// bitmaps are taken together in no fixed order without deadlock. Nothing a
// holder calls takes a lock of a layer above this one, so the window
// manager may hold its own lock while it takes a bitmap's, and never the
// other way round; no application code runs while pixels are held.
#pragma once

#include <mutex>

#include "objects/Bitmap.h"

namespace platform::gdi {

class PixelsHeld {
 public:
  explicit PixelsHeld(const Bitmap& bitmap) : PixelsHeld(bitmap, nullptr) {}
  // `second` may be null, or share the first's pixels.
  PixelsHeld(const Bitmap& first, const Bitmap* second);
  PixelsHeld(const PixelsHeld&) = delete;
  PixelsHeld& operator=(const PixelsHeld&) = delete;

 private:
  std::unique_lock<std::mutex> first_;
  std::unique_lock<std::mutex> second_;
};

}  // namespace platform::gdi
