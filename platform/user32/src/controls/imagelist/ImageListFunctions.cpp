// The ImageList_* exports. Handles are checked against the lists that live,
// so a stale or made-up handle fails instead of being followed.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "controls/imagelist/ImageListObject.h"
#include "platform/GdiDrawing.h"
#include "platform/WinError.h"

namespace platform::user32::controls {

namespace {

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

// Never destroyed: a thread's end destroys its windows, and with them their
// image lists, while the process's statics go.
std::set<ImageListObject*>& Registry() {
  static auto* const lists = new std::set<ImageListObject*>;
  return *lists;
}

void Release(ImageListObject* list) {
  if (list->images != nullptr) {
    SelectObject(list->images, list->imagesBefore);
    DeleteDC(list->images);
  }
  if (list->masks != nullptr) {
    SelectObject(list->masks, list->masksBefore);
    DeleteDC(list->masks);
  }
  if (list->imageStrip != nullptr) DeleteObject(list->imageStrip);
  if (list->maskStrip != nullptr) DeleteObject(list->maskStrip);
  delete list;
}

// The number of images a bitmap holds side by side; 0 for no bitmap.
int ImagesIn(const ImageListObject& list, HBITMAP image) {
  BITMAP info{};
  if (image == nullptr || GetObjectW(image, sizeof(info), &info) == 0) return 0;
  return std::max(1, static_cast<int>(info.bmWidth) / list.cx);
}

}  // namespace

ImageListObject* LiveImageList(HIMAGELIST handle) {
  std::lock_guard lock(RegistryMutex());
  return Registry().contains(handle) ? handle : nullptr;
}

}  // namespace platform::user32::controls

using platform::user32::controls::LiveImageList;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::unique_ptr<ImageListObject, void (*)(ImageListObject*)>(
      new (std::nothrow) ImageListObject, platform::user32::controls::Release);
  if (list == nullptr) return nullptr;
  list->cx = cx;
  list->cy = cy;
  list->masked = (flags & ILC_MASK) != 0;
  list->grow = std::max(1, grow);
  list->images = CreateCompatibleDC(nullptr);
  list->masks = list->masked ? CreateCompatibleDC(nullptr) : nullptr;
  if (list->images == nullptr || (list->masked && list->masks == nullptr)) return nullptr;
  // Each context keeps a strip selected from now on; the first strips are
  // made by Reserve, which swaps them in.
  list->imageStrip = CreateBitmap(1, 1, 1, 32, nullptr);
  list->imagesBefore = SelectObject(list->images, list->imageStrip);
  if (list->masked) {
    list->maskStrip = CreateBitmap(1, 1, 1, 1, nullptr);
    list->masksBefore = SelectObject(list->masks, list->maskStrip);
  }
  if (!platform::user32::controls::Reserve(*list, std::max(1, initial))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard lock(platform::user32::controls::RegistryMutex());
  platform::user32::controls::Registry().insert(list.get());
  return list.release();
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  {
    std::lock_guard lock(platform::user32::controls::RegistryMutex());
    if (platform::user32::controls::Registry().erase(handle) == 0) return FALSE;
  }
  platform::user32::controls::Release(handle);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  const ImageListObject* list = LiveImageList(handle);
  return list == nullptr ? 0 : list->count;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
  ImageListObject* list = LiveImageList(handle);
  if (list == nullptr || count > static_cast<UINT>(INT32_MAX)) return FALSE;
  const int wanted = static_cast<int>(count);
  if (!platform::user32::controls::Reserve(*list, wanted)) return FALSE;
  // Images that come are blank, and those that go leave nothing behind.
  platform::user32::controls::ClearSlots(*list, std::min(list->count, wanted));
  list->count = wanted;
  return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  ImageListObject* list = LiveImageList(handle);
  if (list == nullptr) return -1;
  const int added = platform::user32::controls::ImagesIn(*list, image);
  if (added == 0) return -1;
  // Grow by whole steps, as the list was told to.
  int capacity = list->capacity;
  while (capacity < list->count + added) capacity += list->grow;
  if (!platform::user32::controls::Reserve(*list, capacity)) return -1;
  const int first = list->count;
  for (int i = 0; i < added; ++i) {
    platform::user32::controls::PutImage(*list, first + i, image, mask, i * list->cx);
  }
  list->count += added;
  return first;
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
  ImageListObject* list = LiveImageList(handle);
  if (list == nullptr || index < 0 || index >= list->count || image == nullptr) return FALSE;
  platform::user32::controls::PutImage(*list, index, image, mask, 0);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  ImageListObject* list = LiveImageList(handle);
  if (list == nullptr || index < -1 || index >= list->count) return FALSE;
  if (index == -1) {
    list->count = 0;
    platform::user32::controls::ClearSlots(*list, 0);
    return TRUE;
  }
  // Each later image moves up one slot; blocks of one image never overlap.
  for (int i = index; i + 1 < list->count; ++i) {
    BitBlt(list->images, 0, i * list->cy, list->cx, list->cy, list->images, 0, (i + 1) * list->cy,
           SRCCOPY);
    if (list->masked) {
      BitBlt(list->masks, 0, i * list->cy, list->cx, list->cy, list->masks, 0, (i + 1) * list->cy,
             SRCCOPY);
    }
  }
  --list->count;
  platform::user32::controls::ClearSlots(*list, list->count);
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  const ImageListObject* list = LiveImageList(handle);
  if (list == nullptr || cx == nullptr || cy == nullptr) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT /*style*/) {
  ImageListObject* list = LiveImageList(handle);
  if (list == nullptr || index < 0 || index >= list->count || dc == nullptr) return FALSE;
  const int top = index * list->cy;
  if (!list->masked) {
    return BitBlt(dc, x, y, list->cx, list->cy, list->images, 0, top, SRCCOPY);
  }
  // The list's background is "none", so a masked image is always drawn
  // transparently: the mask's 1 bits keep what is beneath.
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF background = SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
  BitBlt(dc, x, y, list->cx, list->cy, list->masks, 0, top, SRCAND);
  const BOOL drawn = BitBlt(dc, x, y, list->cx, list->cy, list->images, 0, top, SRCPAINT);
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  return drawn;
}
