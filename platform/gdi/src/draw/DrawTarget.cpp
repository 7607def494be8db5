/*
 * Turns a device context's handle into a snapshot of what one call draws into, then fills or
 * pattern-combines boxes of that bitmap. TargetOf builds the snapshot under the selection lock.
 * FillBox and PatternBox work from it alone, piece by piece of its clip, and take boxes already in
 * bitmap coordinates.
 */
#include "draw/DrawTarget.h"

#include <algorithm>

#include "platform/FaultSeams.h"

namespace platform::gdi {

LONG ToBitmap(std::int64_t value, LONG origin) {
  return ClampCoordinate(value + origin);
}

Box ToBitmap(const Box& box, POINT origin) {
  return {ToBitmap(box.left, origin.x), ToBitmap(box.top, origin.y),
          ToBitmap(box.right, origin.x), ToBitmap(box.bottom, origin.y)};
}

Region VisibleRegion(const DeviceContext& context, const Surface& pixels) {
  Region whole(Box{0, 0, pixels.Width(), pixels.Height()});
  const std::optional<Region>& clip = context.State().clip;
  // The clip is combined with the bitmap's box without a shift by the origin, so it is in bitmap
  // coordinates. With no clip set, the whole bitmap is visible.
  return clip ? Region::Combine(*clip, whole, RegionOp::kAnd) : whole;
}

std::optional<DrawTarget> TargetOf(HDC dc) {
  std::shared_ptr<DeviceContext> context = FindContext(dc);
  if (context == nullptr) return std::nullopt;
  std::lock_guard lock(SelectionMutex());
  if (context->SelectedBitmap() == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return std::nullopt;
  }
  DrawTarget target = {
      context, context->SelectedBitmap(), context->State(), context->Origin(), {}};
  // Filled in second, because the clip is cut to the size of the pixels the target already holds.
  target.clip = VisibleRegion(*context, target.Pixels());
  return target;
}

void FillBox(const DrawTarget& target, const Box& box, std::uint32_t value) {
  Surface& pixels = target.Pixels();
  target.clip.ForEachPiece(box, [&](const Box& piece) {
    for (LONG y = piece.top; y < piece.bottom; ++y) {
      pixels.FillValues(y, piece.left, piece.right - piece.left, value);
      platform::FaultSeamPass(platform::FaultSeam::kGdiRowFilled);
    }
  });
}

void PatternBox(const DrawTarget& target, const Box& box, RasterOp op) {
  Surface& pixels = target.Pixels();
  // There is no source, so the value map just goes from the bitmap's format to itself. The op must
  // not read a source; PatBlt refuses such codes beforehand.
  const ValueMap same = ValueMap::Between(pixels.Format(), pixels.Format());
  target.clip.ForEachPiece(box, [&](const Box& piece) {
    const Placement placement = {
        piece.left, piece.top, 0, 0, piece.right - piece.left, piece.bottom - piece.top};
    Transfer(pixels, nullptr, placement, same, op);
  });
}

}  // namespace platform::gdi
