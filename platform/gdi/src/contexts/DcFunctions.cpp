// Device contexts: making, deleting and selecting into them.
#include <algorithm>
#include <atomic>

#include "contexts/DeviceContext.h"
#include "exports/Guarded.h"
#include "platform/BitmapViews.h"
#include "platform/ScreenContext.h"
#include "platform/WindowContexts.h"
#include "regions/RegionObject.h"

namespace gdi = platform::gdi;
using platform::gdi::Bitmap;
using platform::gdi::Brush;
using platform::gdi::DeviceContext;
using platform::gdi::GdiObject;

namespace {

// Deletes a context of the kind; false, with ERROR_INVALID_HANDLE, for any
// other handle.
bool DeleteContext(HDC dc, DeviceContext::Kind kind) {
  // Lookup, release and removal happen under one lock, so of two threads deleting the same handle
  // the second finds no context and the counts are lowered once.
  std::lock_guard lock(gdi::SelectionMutex());
  const std::shared_ptr<DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return false;
  if (context->GetKind() != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // This has to come before the context goes away: the objects' counts are not lowered by dropping
  // the pointers, and a bitmap still counted could not be selected into another context.
  context->ReleaseSelections();
  gdi::RemoveObject(*context);
  return true;
}

// The window layer's GetDC and ReleaseDC, installed as it loads; its loader
// may run before this library's own initialisers, hence the function statics.
std::atomic<HDC (*)(HWND)>& WindowContextGetter() {
  // Null until SetWindowContexts installs a function, which GetDC checks before calling.
  static std::atomic<HDC (*)(HWND)> getter{nullptr};
  return getter;
}

std::atomic<int (*)(HWND, HDC)>& WindowContextReleaser() {
  static std::atomic<int (*)(HWND, HDC)> releaser{nullptr};
  return releaser;
}

HGDIOBJ SelectBitmap(DeviceContext& context, std::shared_ptr<Bitmap> bitmap) {
  // Tested before the count, because a bitmap already selected here has a count of its own and
  // would be refused below. Stock bitmaps are not counted, so they pass the check in any number of
  // memory contexts.
  if (bitmap == context.SelectedBitmap()) return bitmap->Handle();
  // Only memory contexts hold bitmaps, and a bitmap lives in one of them.
  if (context.GetKind() != DeviceContext::Kind::kMemory || bitmap->selections != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Select returns the bitmap that was replaced; its handle is the caller's means of putting it
  // back later.
  return context.Select(std::move(bitmap))->Handle();
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  return gdi::Guarded<HDC>(nullptr, [&]() -> HDC {
    // The given context is only checked for being live. Nothing is taken from it: the new one
    // starts with the stock bitmap and default state.
    if (dc != nullptr && gdi::FindContext(dc) == nullptr) return nullptr;
    return gdi::NewDeviceContext(DeviceContext::Kind::kMemory);
  });
}

// A screen context is refused here and has to go through ReleaseDC.
BOOL DeleteDC(HDC dc) { return DeleteContext(dc, DeviceContext::Kind::kMemory) ? TRUE : FALSE; }

HDC GetDC(HWND window) {
  return gdi::Guarded<HDC>(nullptr, [&]() -> HDC {
    if (window != nullptr) {
      if (const auto get = WindowContextGetter().load()) return get(window);
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Each call makes a new context, so each needs its own ReleaseDC with a null window.
    return gdi::NewDeviceContext(DeviceContext::Kind::kScreen);
  });
}

int ReleaseDC(HWND window, HDC dc) {
  if (window != nullptr) {
    const auto release = WindowContextReleaser().load();
    return release != nullptr ? release(window, dc) : 0;
  }
  return DeleteContext(dc, DeviceContext::Kind::kScreen) ? 1 : 0;
}

// Passing null functions uninstalls the window layer: GetDC for a window then fails with
// ERROR_INVALID_WINDOW_HANDLE, and ReleaseDC returns 0.
void platform::SetWindowContexts(WindowContexts contexts) {
  WindowContextGetter() = contexts.get;
  WindowContextReleaser() = contexts.release;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  // Held from the lookups through the replacement, so that no deletion under the same lock can
  // come between finding an object and counting it.
  std::unique_lock lock(gdi::SelectionMutex());
  const std::shared_ptr<DeviceContext> context = gdi::FindContext(dc);
  const std::shared_ptr<GdiObject> selected = gdi::FindObject(object);
  if (context == nullptr || selected == nullptr) return nullptr;
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(selected)) {
    return SelectBitmap(*context, std::move(bitmap));
  }
  if (auto brush = std::dynamic_pointer_cast<Brush>(selected)) {
    return context->Select(std::move(brush))->Handle();
  }
  if (auto pen = std::dynamic_pointer_cast<gdi::Pen>(selected)) {
    return context->Select(std::move(pen))->Handle();
  }
  if (auto font = std::dynamic_pointer_cast<gdi::Font>(selected)) {
    return context->Select(std::move(font))->Handle();
  }
  // A region becomes the clip, and the clip's shape is the answer.
  if (auto* region = dynamic_cast<gdi::RegionObject*>(selected.get())) {
    // SelectClip is called without the lock; SelectionMutex is a plain std::mutex, which a thread
    // must not lock twice. The result is a number in the form of a handle, not an object to select
    // again.
    lock.unlock();
    return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(gdi::SelectClip(*context, region)));
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL platform::SetContextOrigin(HDC dc, POINT origin) {
  const std::shared_ptr<DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return FALSE;
  std::lock_guard lock(gdi::SelectionMutex());
  // Coordinates out of range are clamped rather than refused, so the call succeeds for any origin.
  context->SetOrigin(POINT{ClampCoordinate(origin.x), ClampCoordinate(origin.y)});
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }
