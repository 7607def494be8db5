// SetLayeredWindowAttributes and UpdateLayeredWindow: a layered window's
// look is kept with the window and applied by the compositor.
#include "core/Coordinates.h"
#include "core/WindowManager.h"
#include "paint/WindowSurface.h"
#include "platform/WinError.h"
#include "platform/WinUserLayered.h"

namespace {

using platform::user32::Fail;
using platform::user32::Window;
using platform::user32::WindowManager;

// The layered window of the handle; null with the last error set.
Window* FindLayered(WindowManager& manager, HWND handle) {
  Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return nullptr;
  if ((window->exStyle & WS_EX_LAYERED) == 0) return Fail<Window*>(ERROR_INVALID_PARAMETER, nullptr);
  return window;
}

// Copies `size` pixels of the source context from `from` into the look.
BOOL CopyInto(HBITMAP look, HDC source, POINT from, SIZE size) {
  HDC copier = CreateCompatibleDC(nullptr);
  if (copier == nullptr) return FALSE;
  const HGDIOBJ previous = SelectObject(copier, look);
  const BOOL copied = BitBlt(copier, 0, 0, size.cx, size.cy, source, from.x, from.y, SRCCOPY);
  SelectObject(copier, previous);
  DeleteDC(copier);
  return copied;
}

// A copy of `size` pixels of the source context from `from`, as a 32-bit
// window surface; null with the last error set.
HBITMAP CopyLook(HDC source, POINT from, SIZE size) {
  HBITMAP look = platform::user32::NewWindowSurface(size.cx, size.cy);
  if (look == nullptr) return nullptr;
  if (CopyInto(look, source, from, size) == FALSE) {
    DeleteObject(look);
    return nullptr;
  }
  return look;
}

// Whether the window's kept look has the size, so that an update can copy
// into it instead of making a new one.
bool KeptLookFits(const Window& window, SIZE size) {
  BITMAP kept{};
  return window.layered.look != nullptr &&
         GetObjectW(window.layered.look, sizeof(kept), &kept) == sizeof(kept) &&
         kept.bmWidth == size.cx && kept.bmHeight == size.cy;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND handle, COLORREF key, BYTE alpha, DWORD flags) {
  if ((flags & ~(LWA_ALPHA | LWA_COLORKEY)) != 0 || flags == 0)
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = FindLayered(manager, handle);
  if (window == nullptr) return FALSE;
  auto& layered = window->layered;
  // The attributes take over from a look that UpdateLayeredWindow gave.
  if (layered.look != nullptr) DeleteObject(layered.look);
  layered.look = nullptr;
  layered.attributes = flags;
  layered.key = key;
  layered.alpha = alpha;
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND handle, COLORREF* key, BYTE* alpha, DWORD* flags) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = FindLayered(manager, handle);
  if (window == nullptr) return FALSE;
  // Only the attributes that SetLayeredWindowAttributes gave can be read.
  if (window->layered.look != nullptr || window->layered.attributes == 0)
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  if (key != nullptr) *key = window->layered.key;
  if (alpha != nullptr) *alpha = window->layered.alpha;
  if (flags != nullptr) *flags = window->layered.attributes;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND handle, HDC /*screen*/, POINT* pptDst, SIZE* psize, HDC source,
                         POINT* pptSrc, COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
  if ((flags & ~(ULW_ALPHA | ULW_COLORKEY | ULW_OPAQUE)) != 0 ||
      ((flags & ULW_ALPHA) != 0 && blend == nullptr) ||
      (psize != nullptr && (psize->cx <= 0 || psize->cy <= 0)))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  // Where the update puts the window, on the screen, and the size of its
  // look: the caller's place and size as far as window coordinates reach.
  RECT placed{};
  SIZE size{};
  // The part of the look that the window keeps there.
  RECT kept{};
  // A new look, when the kept one does not have the size; else the source
  // is copied into the kept one, which the compositor reads under the lock.
  HBITMAP look = nullptr;
  {
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    Window* window = FindLayered(manager, handle);
    if (window == nullptr) return FALSE;
    const POINT at = pptDst != nullptr ? *pptDst : POINT{window->rect.left, window->rect.top};
    placed = platform::user32::RectAt(
        at, psize != nullptr ? *psize
                             : SIZE{window->rect.right - window->rect.left,
                                    window->rect.bottom - window->rect.top});
    size = SIZE{placed.right - placed.left, placed.bottom - placed.top};
    kept = platform::user32::KeptPart(placed, manager.screen);
    const SIZE shown{kept.right - kept.left, kept.bottom - kept.top};
    const POINT from = pptSrc != nullptr ? *pptSrc : POINT{0, 0};
    const POINT keptFrom = platform::user32::Moved(from, kept.left, kept.top);
    if (source != nullptr && KeptLookFits(*window, shown)) {
      if (CopyInto(window->layered.look, source, keptFrom, shown) == FALSE) return FALSE;
      window->layered.lookOrigin = POINT{kept.left, kept.top};
      window->layered.lookSize = size;
    } else if (source != nullptr) {
      look = CopyLook(source, keptFrom, shown);
      if (look == nullptr) return FALSE;
    }
  }
  if (pptDst != nullptr || psize != nullptr) {
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE | (pptDst == nullptr ? SWP_NOMOVE : 0) |
                      (psize == nullptr ? SWP_NOSIZE : 0);
    if (SetWindowPos(handle, nullptr, placed.left, placed.top, size.cx, size.cy, keep) == FALSE) {
      if (look != nullptr) DeleteObject(look);
      return FALSE;
    }
  }
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = FindLayered(manager, handle);
  if (window == nullptr) {
    if (look != nullptr) DeleteObject(look);
    return FALSE;
  }
  auto& layered = window->layered;
  if (look != nullptr) {
    if (layered.look != nullptr) DeleteObject(layered.look);
    layered.look = look;
    layered.lookOrigin = POINT{kept.left, kept.top};
    layered.lookSize = size;
  }
  layered.attributes = 0;
  layered.lookFlags = flags;
  layered.lookKey = key;
  layered.lookAlpha = blend != nullptr ? blend->SourceConstantAlpha : 255;
  layered.lookFormat = blend != nullptr ? blend->AlphaFormat : 0;
  return TRUE;
}

namespace platform {

HBITMAP LayeredWindowLook(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.FindOrFail(handle);
  return window == nullptr ? nullptr : window->layered.look;
}

}  // namespace platform
