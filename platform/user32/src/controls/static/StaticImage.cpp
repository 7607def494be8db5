/*
 * Keeps the shown bitmap together with a flag for whether replacing it deletes it.
 */
#include "controls/static/StaticImage.h"

namespace platform::user32::controls {

bool StaticImage::LoadNamed(HINSTANCE module, LPCWSTR name) {
  if (name == nullptr || name[0] == L'\0') return false;
  // After 0xFFFF the next unit is the resource's number: {0xFFFF, 12} loads resource 12.
  const LPCWSTR resource = name[0] == 0xFFFF ? MAKEINTRESOURCEW(name[1]) : name;
  const HBITMAP loaded = LoadBitmapW(module, resource);
  if (loaded == nullptr) return false;
  Replace(loaded);
  // Set after Replace, which clears the flag.
  owned_ = true;
  return true;
}

HBITMAP StaticImage::Replace(HBITMAP bitmap) {
  HBITMAP previous = bitmap_;
  if (owned_ && previous != nullptr) {
    DeleteObject(previous);
    previous = nullptr;
  }
  bitmap_ = bitmap;
  owned_ = false;
  return previous;
}

}  // namespace platform::user32::controls
