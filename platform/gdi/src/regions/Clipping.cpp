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

namespace platform::gdi {

int SelectClip(DeviceContext& context, RegionObject* region) {
  std::optional<Region> copy;
  if (region != nullptr) {
    std::lock_guard lock(RegionMutex());
    copy = region->Get();
  }
  std::lock_guard lock(SelectionMutex());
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
    const auto clamp = [](int value) {
      return std::clamp<LONG>(value, -gdi::kMaxCoordinate, gdi::kMaxCoordinate);
    };
    const Region box(Box{clamp(left), clamp(top), clamp(right), clamp(bottom)});
    std::lock_guard lock(gdi::SelectionMutex());
    std::optional<Region>& clip = context->State().clip;
    if (clip) {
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
    const Region visible = bitmap != nullptr ? gdi::VisibleRegion(*context, bitmap->Pixels())
                                             : context->State().clip.value_or(Region());
    const Box bounds = visible.Bounds();
    *rect = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    return gdi::ShapeOf(visible);
  });
}
