/*
 * Derives a thumbnail size from the list's height and redraws a picture at that size into a bitmap
 * that takes its place in the slot.
 */
#include "pages/manager/Thumbnails.h"

#include <algorithm>

#include "controls/input/DrawBitmapFit.h"
#include "platform/GdiDrawing.h"

namespace zandrel {
namespace {

constexpr int kCaptionRoom = 40;
constexpr int kSmallestHeight = 35;

}  // namespace

ThumbnailSize ThumbnailSizeFor(int listClientHeight) {
  // A height of 200 gives 120 x 160; a height of 60 leaves 20, is raised to 35 and gives 26 x 35.
  const int height = std::max(listClientHeight - kCaptionRoom, kSmallestHeight);
  return {height * 3 / 4, height};
}

void MakeThumbnail(HDC dc, SharedBitmap& slot, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  // Made from dc, because a new memory DC holds a monochrome bitmap and would yield a monochrome
  // thumbnail.
  SharedBitmap thumbnail(CreateCompatibleBitmap(dc, width, height));
  if (thumbnail.Get() == nullptr) {
    DeleteDC(memory);
    return;
  }
  const HGDIOBJ previous = SelectObject(memory, thumbnail.Get());
  const RECT all{0, 0, width, height};
  const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(memory, &all, white);
  DeleteObject(white);
  DrawBitmapFit(slot.Get(), memory, 0, 0, width, height);
  // The thumbnail must leave the memory DC before others can select it.
  SelectObject(memory, previous);
  DeleteDC(memory);
  slot = std::move(thumbnail);
}

}  // namespace zandrel
