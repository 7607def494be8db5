// Region objects: making, combining, moving and asking them.
#include <algorithm>
#include <mutex>

#include "exports/Guarded.h"
#include "platform/GdiRegions.h"
#include "regions/RegionObject.h"

namespace gdi = platform::gdi;
using platform::gdi::Box;
using platform::gdi::Region;
using platform::gdi::RegionObject;

namespace {

std::shared_ptr<RegionObject> FindRegion(HRGN region) {
  return gdi::FindObjectOf<RegionObject>(region);
}

}  // namespace

namespace platform::gdi {

std::mutex& RegionMutex() {
  // Never destroyed, so that region calls made during static destruction can still lock it.
  static std::mutex* const mutex = new std::mutex;
  return *mutex;
}

int ShapeOf(const Region& region) {
  if (region.IsEmpty()) return NULLREGION;
  return region.IsRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace platform::gdi

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return gdi::Guarded<HRGN>(nullptr, [&] {
    const auto clamp = platform::ClampCoordinate;
    // Corners may come in any order: a left of 10 and a right of 2 give 2 to 10. Equal edges give
    // an empty region, which still gets a handle.
    const Box box = {clamp(std::min(left, right)), clamp(std::min(top, bottom)),
                     clamp(std::max(left, right)), clamp(std::max(top, bottom))};
    return gdi::Register<HRGN>(std::make_shared<RegionObject>(Region(box)));
  });
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  return gdi::Guarded<int>(ERROR, [&]() -> int {
    if (mode < RGN_AND || mode > RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    const std::shared_ptr<RegionObject> to = FindRegion(dest);
    const std::shared_ptr<RegionObject> first = FindRegion(a);
    // A copy does not look at b; reusing the first source lets the null check below pass without
    // it.
    const std::shared_ptr<RegionObject> second = mode == RGN_COPY ? first : FindRegion(b);
    if (to == nullptr || first == nullptr || second == nullptr) return ERROR;
    // One mutex guards every region, so the same handle may be given more than once and no locking
    // order among the three is needed.
    std::lock_guard lock(gdi::RegionMutex());
    if (mode == RGN_COPY) {
      to->Get() = first->Get();
    } else {
      // The order must follow the RGN_ constants, which start at RGN_AND = 1: RGN_DIFF is 4 and
      // picks index 3.
      constexpr gdi::RegionOp kOps[] = {gdi::RegionOp::kAnd, gdi::RegionOp::kOr,
                                        gdi::RegionOp::kXor, gdi::RegionOp::kDiff};
      // Combine builds a separate result before the assignment, so dest may also be one of the
      // sources.
      to->Get() = Region::Combine(first->Get(), second->Get(), kOps[mode - RGN_AND]);
    }
    return gdi::ShapeOf(to->Get());
  });
}

BOOL PtInRegion(HRGN region, int x, int y) {
  const std::shared_ptr<RegionObject> found = FindRegion(region);
  if (found == nullptr) return FALSE;
  // The shared pointer keeps the object alive through the call; the lock keeps its boxes from
  // changing during the search.
  std::lock_guard lock(gdi::RegionMutex());
  return found->Get().Contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* rect) {
  const std::shared_ptr<RegionObject> found = FindRegion(region);
  if (found == nullptr) return ERROR;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  std::lock_guard lock(gdi::RegionMutex());
  const Box bounds = found->Get().Bounds();
  *rect = {bounds.left, bounds.top, bounds.right, bounds.bottom};
  // An empty region is no failure: the rectangle is all zero and the result is NULLREGION, which
  // differs from ERROR.
  return gdi::ShapeOf(found->Get());
}

int OffsetRgn(HRGN region, int dx, int dy) {
  const std::shared_ptr<RegionObject> found = FindRegion(region);
  if (found == nullptr) return ERROR;
  std::lock_guard lock(gdi::RegionMutex());
  // A refused move changes nothing, so after ERROR the region is still where it was.
  if (!found->Get().Offset(dx, dy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  return gdi::ShapeOf(found->Get());
}
