// The strips of an image list: growing them, and copying images and masks in.
#include <cstdint>

#include "controls/imagelist/ImageListObject.h"
#include "paint/WindowSurface.h"
#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

namespace {

// An image list's strips together stay below this many pixels, so that a
// caller's sizes cannot make the list ask for gigabytes.
constexpr std::int64_t kMostPixels = std::int64_t{1} << 26;

// Raster operation DSna: the destination AND NOT the source.
constexpr DWORD kAndNotSource = 0x00220326;

// Puts the new strip into the context and copies the old one's `rows` rows
// across; gives false (deleting the new strip) when it could not be made.
bool Swap(HDC dc, HBITMAP& strip, HBITMAP made, int width, int rows) {
  if (made == nullptr) return false;
  const HDC old = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(old, SelectObject(dc, made));
  BitBlt(dc, 0, 0, width, rows, old, 0, 0, SRCCOPY);
  SelectObject(old, previous);
  DeleteDC(old);
  DeleteObject(strip);
  strip = made;
  return true;
}

}  // namespace

bool Reserve(ImageListObject& list, int capacity) {
  if (capacity <= list.capacity) return true;
  const std::int64_t pixels = std::int64_t{list.cx} * list.cy * capacity;
  if (pixels > kMostPixels) return false;
  const int height = list.cy * capacity;
  const int rows = list.cy * list.capacity;
  HBITMAP image = NewWindowSurface(list.cx, height);
  HBITMAP mask = list.masked ? CreateBitmap(list.cx, height, 1, 1, nullptr) : nullptr;
  if (image == nullptr || (list.masked && mask == nullptr)) {
    if (image != nullptr) DeleteObject(image);
    if (mask != nullptr) DeleteObject(mask);
    return false;
  }
  Swap(list.images, list.imageStrip, image, list.cx, rows);
  if (list.masked) Swap(list.masks, list.maskStrip, mask, list.cx, rows);
  const int first = list.capacity;
  list.capacity = capacity;
  ClearSlots(list, first);
  return true;
}

void ClearSlots(ImageListObject& list, int first) {
  const int top = list.cy * first;
  const int rows = list.cy * (list.capacity - first);
  if (rows <= 0) return;
  PatBlt(list.images, 0, top, list.cx, rows, BLACKNESS);
  if (list.masked) PatBlt(list.masks, 0, top, list.cx, rows, BLACKNESS);
}

void PutImage(ImageListObject& list, int index, HBITMAP image, HBITMAP mask, int sourceX) {
  const int top = list.cy * index;
  const HDC source = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(source, image);
  BitBlt(list.images, 0, top, list.cx, list.cy, source, sourceX, 0, SRCCOPY);
  if (list.masked) {
    if (mask != nullptr) {
      SelectObject(source, mask);
      BitBlt(list.masks, 0, top, list.cx, list.cy, source, sourceX, 0, SRCCOPY);
      // Black where the mask is set: a monochrome source gives its 1 bits
      // the background colour, white, whose complement clears the image.
      SetTextColor(list.images, RGB(0, 0, 0));
      SetBkColor(list.images, RGB(0xFF, 0xFF, 0xFF));
      BitBlt(list.images, 0, top, list.cx, list.cy, list.masks, 0, top, kAndNotSource);
    } else {
      PatBlt(list.masks, 0, top, list.cx, list.cy, BLACKNESS);
    }
  }
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace platform::user32::controls
