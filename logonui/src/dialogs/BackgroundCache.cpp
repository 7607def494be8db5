#include "dialogs/BackgroundCache.h"

#include "controls/StyledDrawing.h"
#include "platform/GdiDrawing.h"
#include "platform/WinUser.h"

namespace zandrel {

void BackgroundCache::Rebuild(HWND window, HBITMAP skin) {
  const SIZE skinSize = BitmapSize(skin);
  HDC windowDc = GetDC(window);
  HDC skinDc = CreateCompatibleDC(windowDc);
  const HGDIOBJ skinPrevious = SelectObject(skinDc, skin);
  RECT client{};
  GetClientRect(window, &client);
  Release();
  size_ = {client.right - client.left, client.bottom - client.top};
  dc_ = CreateCompatibleDC(windowDc);
  bitmap_ = CreateCompatibleBitmap(windowDc, size_.cx, size_.cy);
  previous_ = SelectObject(dc_, bitmap_);
  StretchBlt(dc_, 0, 0, size_.cx, size_.cy, skinDc, 0, 0, skinSize.cx, skinSize.cy, SRCCOPY);
  SelectObject(skinDc, skinPrevious);
  DeleteDC(skinDc);
  ReleaseDC(window, windowDc);
}

void BackgroundCache::CopyTo(HDC target) const {
  if (dc_ != nullptr) BitBlt(target, 0, 0, size_.cx, size_.cy, dc_, 0, 0, SRCCOPY);
}

void BackgroundCache::Release() {
  if (dc_ == nullptr) return;
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  previous_ = nullptr;
}

}  // namespace zandrel
