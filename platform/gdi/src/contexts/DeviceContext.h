// Device contexts: a memory context draws into the bitmap selected into it;
// the screen's context stands for the screen.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "objects/Bitmap.h"
#include "objects/Brush.h"
#include "draw/Pen.h"
#include "regions/Region.h"
#include "text/Font.h"

namespace platform::gdi {

// What SaveDC keeps and RestoreDC gives back.
struct DrawingState {
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Font> font;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backgroundColor = RGB(255, 255, 255);
  int backgroundMode = 2;  // OPAQUE
  int stretchMode = 1;     // BLACKONWHITE
  LONG positionX = 0;
  LONG positionY = 0;
  // None: the whole bitmap can be drawn on.
  std::optional<Region> clip;
};

class DeviceContext : public GdiObject {
 public:
  enum class Kind { kMemory, kScreen };

  // Holds the stock bitmap (memory contexts), the white brush, the black
  // pen and the built-in font.
  explicit DeviceContext(Kind kind);

  Kind GetKind() const { return kind_; }
  // The selected bitmap of a memory context; NULL for the screen's.
  const std::shared_ptr<Bitmap>& SelectedBitmap() const { return bitmap_; }
  const Brush& SelectedBrush() const { return *state_.brush; }
  // Selects the object in place of the one of its kind and returns that one.
  std::shared_ptr<GdiObject> Select(std::shared_ptr<Bitmap> bitmap);
  std::shared_ptr<GdiObject> Select(std::shared_ptr<Brush> brush);
  std::shared_ptr<GdiObject> Select(std::shared_ptr<Pen> pen);
  std::shared_ptr<GdiObject> Select(std::shared_ptr<Font> font);
  // Lets go of the selected and saved objects when the context is deleted.
  void ReleaseSelections();

  // The state apart from the selected objects, which change through Select.
  // Guarded by the selection lock, like the selections.
  DrawingState& State() { return state_; }
  const DrawingState& State() const { return state_; }
  COLORREF TextColor() const { return state_.textColor; }
  COLORREF BackgroundColor() const { return state_.backgroundColor; }

  // The level of the new save, from 1.
  int Save();
  // False when there is no such level.
  bool Restore(int level);

  // The format of the bitmaps made compatible with the context.
  PixelFormat CompatibleFormat() const;

  // Where the context's (0, 0) lies in its bitmap; guarded by the selection
  // lock. A window's context draws into the part of its window's bitmap that
  // can be shown, which may begin anywhere in the window's coordinates.
  POINT Origin() const { return origin_; }
  void SetOrigin(POINT origin) { origin_ = origin; }

 private:
  Kind kind_;
  std::shared_ptr<Bitmap> bitmap_;
  POINT origin_{0, 0};
  DrawingState state_;
  std::vector<DrawingState> saved_;
};

// Guards what contexts hold and the objects' selection counts: held by
// selecting and by deleting contexts and objects.
std::mutex& SelectionMutex();

// Creates and registers a context; NULL with the last error set.
HDC NewDeviceContext(DeviceContext::Kind kind);

// The context of a live handle; NULL with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<DeviceContext> FindContext(HDC dc);

}  // namespace platform::gdi
