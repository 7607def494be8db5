// Device contexts: a memory context draws into the bitmap selected into it;
// the screen's context stands for the screen.
#pragma once

#include <memory>
#include <mutex>

#include "Bitmap.h"
#include "Brush.h"

namespace platform::gdi {

class DeviceContext : public GdiObject {
 public:
  enum class Kind { kMemory, kScreen };

  // Holds the stock bitmap (memory contexts) and the white brush.
  explicit DeviceContext(Kind kind);

  Kind GetKind() const { return kind_; }
  // The selected bitmap of a memory context; NULL for the screen's.
  const std::shared_ptr<Bitmap>& SelectedBitmap() const { return bitmap_; }
  const Brush& SelectedBrush() const { return *brush_; }
  // Selects the object in place of the one of its kind and returns that one.
  std::shared_ptr<GdiObject> Select(std::shared_ptr<Bitmap> bitmap);
  std::shared_ptr<GdiObject> Select(std::shared_ptr<Brush> brush);
  // Lets go of the selected objects when the context is deleted.
  void ReleaseSelections();

  COLORREF TextColor() const { return textColor_; }
  COLORREF BackgroundColor() const { return backgroundColor_; }

  // The format of the bitmaps made compatible with the context.
  PixelFormat CompatibleFormat() const;

 private:
  Kind kind_;
  std::shared_ptr<Bitmap> bitmap_;
  std::shared_ptr<Brush> brush_;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF backgroundColor_ = RGB(255, 255, 255);
};

// Guards what contexts hold and the objects' selection counts: held by
// selecting and by deleting contexts and objects.
std::mutex& SelectionMutex();

// Creates and registers a context; NULL with the last error set.
HDC NewDeviceContext(DeviceContext::Kind kind);

// The context of a live handle; NULL with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<DeviceContext> FindContext(HDC dc);

}  // namespace platform::gdi
