// What one drawing call draws into: the context's bitmap, the part of it the
// clip lets through, and the context's state at the time of the call. The
// call holds the bitmap's pixels (objects/PixelsHeld.h) while it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "contexts/DeviceContext.h"
#include "blit/Transfer.h"

namespace platform::gdi {

// A coordinate of a context whose (0, 0) lies at `origin` of its bitmap in
// the bitmap's coordinates, kept within those the drawing code takes.
LONG ToBitmap(std::int64_t value, LONG origin);
Box ToBitmap(const Box& box, POINT origin);

struct DrawTarget {
  std::shared_ptr<DeviceContext> context;
  std::shared_ptr<Bitmap> bitmap;
  DrawingState state;
  // Where the context's (0, 0) lies in the bitmap.
  POINT origin;
  // The clip within the bitmap.
  Region clip;

  Surface& Pixels() const { return bitmap->Pixels(); }
  // The context's coordinates in the bitmap's.
  LONG X(std::int64_t x) const { return ToBitmap(x, origin.x); }
  LONG Y(std::int64_t y) const { return ToBitmap(y, origin.y); }
  Box InBitmap(const Box& box) const { return ToBitmap(box, origin); }
  // The colour's value in the bitmap's format.
  std::uint32_t ValueOf(COLORREF color) const { return Pixels().Format().ValueOf(RgbOf(color)); }
};

// The context and its bitmap: nothing with ERROR_INVALID_HANDLE for a handle
// that is no context, and with ERROR_NOT_SUPPORTED for the screen's context,
// which has no pixels yet. The state is read under the same lock.
std::optional<DrawTarget> TargetOf(HDC dc);

// The part of the bitmap a context's clip lets through (the selection lock
// held).
Region VisibleRegion(const DeviceContext& context, const Surface& pixels);

// Sets the pixels of the box that lie inside the clip to the value.
void FillBox(const DrawTarget& target, const Box& box, std::uint32_t value);
// Combines the pixels of the box inside the clip with the pattern.
void PatternBox(const DrawTarget& target, const Box& box, RasterOp op);

}  // namespace platform::gdi
