// Copying rectangles between the bitmaps of memory contexts.
#include <algorithm>
#include <cstdint>

#include "exports/Guarded.h"
#include "blit/Transfer.h"
#include "blit/BlitSource.h"
#include "draw/DrawTarget.h"
#include "objects/PixelsHeld.h"

namespace gdi = platform::gdi;
using platform::gdi::Box;
using platform::gdi::Placement;
using platform::gdi::Surface;
using platform::gdi::ValueMap;

namespace {

// The destination rectangle clipped to the destination's clip and, moved by
// the offset between the two corners, to the source; nothing when empty.
std::optional<Box> Clip(const gdi::Region& clip, const Surface* source, std::int64_t x,
                        std::int64_t y, int width, int height, std::int64_t sourceX,
                        std::int64_t sourceY) {
  const std::int64_t offsetX = sourceX - x;
  const std::int64_t offsetY = sourceY - y;
  const Box bounds = clip.Bounds();
  std::int64_t left = std::max<std::int64_t>(x, bounds.left);
  std::int64_t top = std::max<std::int64_t>(y, bounds.top);
  std::int64_t right = std::min<std::int64_t>(x + width, bounds.right);
  std::int64_t bottom = std::min<std::int64_t>(y + height, bounds.bottom);
  if (source != nullptr) {
    left = std::max(left, -offsetX);
    top = std::max(top, -offsetY);
    right = std::min(right, source->Width() - offsetX);
    bottom = std::min(bottom, source->Height() - offsetY);
  }
  if (right <= left || bottom <= top) return std::nullopt;
  return Box{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
             static_cast<LONG>(bottom)};
}

}  // namespace

BOOL BitBlt(HDC dest, int contextX, int contextY, int width, int height, HDC source,
            int contextSourceX, int contextSourceY, DWORD rop) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    gdi::RasterOp op = {static_cast<BYTE>(rop >> 16), 0};
    const std::optional<gdi::DrawTarget> target = gdi::TargetOf(dest);
    if (!target) return FALSE;
    std::optional<gdi::BlitSource> from;
    if (op.ReadsSource()) {
      from = gdi::SourceOf(source);
      if (!from) return FALSE;
    }
    const gdi::PixelsHeld held(*target->bitmap, from ? from->bitmap.get() : nullptr);
    // In the bitmaps' coordinates.
    const std::int64_t x = std::int64_t{contextX} + target->origin.x;
    const std::int64_t y = std::int64_t{contextY} + target->origin.y;
    const POINT sourceOrigin = from ? from->origin : POINT{0, 0};
    const std::int64_t sourceX = std::int64_t{contextSourceX} + sourceOrigin.x;
    const std::int64_t sourceY = std::int64_t{contextSourceY} + sourceOrigin.y;
    Surface& toPixels = target->Pixels();
    const Surface* fromPixels = from ? &from->bitmap->Pixels() : nullptr;
    const std::optional<Box> box =
        Clip(target->clip, fromPixels, x, y, width, height, sourceX, sourceY);
    if (!box) return TRUE;
    op.pattern = target->ValueOf(target->state.brush->Color());
    const ValueMap map = from ? gdi::MapBetween(*from, *target)
                              : ValueMap::Between(toPixels.Format(), toPixels.Format());
    // Both corners of a box that lies in both bitmaps: the offset fits.
    const auto offsetX = static_cast<LONG>(sourceX - x);
    const auto offsetY = static_cast<LONG>(sourceY - y);
    // A copy within one bitmap downwards takes the clip's pieces from the
    // bottom, so that no piece is overwritten before it is read.
    std::vector<Box> pieces;
    target->clip.ForEachPiece(*box, [&](const Box& piece) { pieces.push_back(piece); });
    if (fromPixels == &toPixels && offsetY < 0) std::reverse(pieces.begin(), pieces.end());
    for (const Box& piece : pieces) {
      const Placement placement = {piece.left,
                                   piece.top,
                                   piece.left + offsetX,
                                   piece.top + offsetY,
                                   piece.right - piece.left,
                                   piece.bottom - piece.top};
      gdi::Transfer(toPixels, fromPixels, placement, map, op);
    }
    return TRUE;
  });
}
