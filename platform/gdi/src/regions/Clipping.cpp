// The clip of a device context.
#include <algorithm>
#include <mutex>

#include "contexts/DeviceContext.h"
#include "exports/Guarded.h"
#include "draw/DrawTarget.h"
#include "platform/GdiRegions.h"
#include "regions/RegionObject.h"

namespace gdi = platform::gdi;
using platform::gdi::Box;
using platform::gdi::Region;

namespace {

// A region of a context whose (0, 0) lies at `origin` of its bitmap, in the
// bitmap's coordinates: moved by the origin, less what would move out of the
// coordinates the drawing code takes.
Region RegionInBitmap(const Region& region, POINT origin) {
  const LONG limit = gdi::kMaxCoordinate;
  // The box is cut so that every kept coordinate plus the origin stays within the limit. With an
  // origin of x = 100 the right edge stops at limit - 100 and lands on limit after the move, so
  // the Offset below cannot fail and its result needs no check.
  const Box staying{std::max(-limit, -limit - origin.x), std::max(-limit, -limit - origin.y),
                    std::min(limit, limit - origin.x), std::min(limit, limit - origin.y)};
  Region moved = Region::Combine(region, Region(staying), gdi::RegionOp::kAnd);
  moved.Offset(origin.x, origin.y);
  return moved;
}

}  // namespace

namespace platform::gdi {

// The region is copied under RegionMutex, and that lock is released before SelectionMutex is
// taken, so the two are never held together here. Later changes to the region object do not reach
// the clip.
int SelectClip(DeviceContext& context, RegionObject* region) {
  std::optional<Region> copy;
  if (region != nullptr) {
    std::lock_guard lock(RegionMutex());
    copy = region->Get();
  }
  std::lock_guard lock(SelectionMutex());
  if (copy) copy = RegionInBitmap(*copy, context.Origin());
  // Without a region the copy is empty, which removes the clip; the call then reports
  // SIMPLEREGION.
  context.State().clip = std::move(copy);
  return context.State().clip ? ShapeOf(*context.State().clip) : SIMPLEREGION;
}

}  // namespace platform::gdi

int SelectClipRgn(HDC dc, HRGN region) {
  return gdi::Guarded<int>(ERROR, [&]() -> int {
    const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
    if (context == nullptr) return ERROR;
    std::shared_ptr<gdi::RegionObject> found;
    if (region != nullptr) {
      // A null handle removes the clip, but a handle that names no region fails and leaves the
      // clip as it was.
      found = gdi::FindObjectOf<gdi::RegionObject>(region);
      if (found == nullptr) return ERROR;
    }
    return gdi::SelectClip(*context, found.get());
  });
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return gdi::Guarded<int>(ERROR, [&]() -> int {
    const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
    if (context == nullptr) return ERROR;
    const auto clamp = platform::ClampCoordinate;
    // Held from reading the origin until the new clip is stored, so that a SelectClip on another
    // thread cannot come between.
    std::lock_guard lock(gdi::SelectionMutex());
    const Region box(
        gdi::ToBitmap(Box{clamp(left), clamp(top), clamp(right), clamp(bottom)}, context->Origin()));
    std::optional<Region>& clip = context->State().clip;
    if (clip) {
      // The clip can only shrink: one spanning 0 to 10 across, met by a box from 5 to 20, leaves 5
      // to 10.
      clip = Region::Combine(*clip, box, gdi::RegionOp::kAnd);
    } else {
      const std::shared_ptr<gdi::Bitmap>& bitmap = context->SelectedBitmap();
      // The screen's context has no bitmap yet; its clip is the box itself.
      clip = bitmap != nullptr ? gdi::VisibleRegion(*context, bitmap->Pixels()) : box;
      clip = Region::Combine(*clip, box, gdi::RegionOp::kAnd);
    }
    return gdi::ShapeOf(*clip);
  });
}

int GetClipBox(HDC dc, RECT* rect) {
  return gdi::Guarded<int>(ERROR, [&]() -> int {
    const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
    if (context == nullptr) return ERROR;
    if (rect == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    std::lock_guard lock(gdi::SelectionMutex());
    const std::shared_ptr<gdi::Bitmap>& bitmap = context->SelectedBitmap();
    // With neither a bitmap nor a clip the region is empty, and the caller gets a zero rectangle
    // and NULLREGION.
    const Region visible = bitmap != nullptr ? gdi::VisibleRegion(*context, bitmap->Pixels())
                                             : context->State().clip.value_or(Region());
    const Box bounds = visible.Bounds();
    // The bounds of an empty region are all zero, and taking an origin of (30, 40) from them would
    // report -30 and -40, so nothing is subtracted then.
    const POINT origin = visible.IsEmpty() ? POINT{0, 0} : context->Origin();
    *rect = {bounds.left - origin.x, bounds.top - origin.y, bounds.right - origin.x,
             bounds.bottom - origin.y};
    return gdi::ShapeOf(visible);
  });
}
