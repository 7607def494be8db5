/*
 * Stretches a skin once to the window's client size and keeps the result, so that later background
 * painting is a plain copy. Rebuild has to run again after the client size or the skin changes.
 */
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
  size_ = {client.right - client.left, client.bottom - client.top};
  cache_.Reset(CreateCompatibleBitmap(windowDc, size_.cx, size_.cy), windowDc);
  StretchBlt(cache_.Dc(), 0, 0, size_.cx, size_.cy, skinDc, 0, 0, skinSize.cx, skinSize.cy,
             SRCCOPY);
  // The skin belongs to the caller and must be out of the context before that is deleted.
  SelectObject(skinDc, skinPrevious);
  DeleteDC(skinDc);
  ReleaseDC(window, windowDc);
}

void BackgroundCache::CopyTo(HDC target) const {
  // Without a cached context the target stays as it was.
  if (cache_.Dc() != nullptr) BitBlt(target, 0, 0, size_.cx, size_.cy, cache_.Dc(), 0, 0, SRCCOPY);
}

}  // namespace zandrel
