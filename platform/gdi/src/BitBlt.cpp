// Copying rectangles between the bitmaps of memory contexts.
#include <algorithm>
#include <cstdint>

#include "DeviceContext.h"
#include "Guarded.h"
#include "Transfer.h"

namespace gdi = platform::gdi;
using platform::gdi::Bitmap;
using platform::gdi::DeviceContext;
using platform::gdi::Placement;
using platform::gdi::Surface;
using platform::gdi::ValueMap;

namespace {

// The destination rectangle clipped to the destination and, moved by the
// offset between the two corners, to the source; nothing when empty.
std::optional<Placement> Clip(const Surface& dest, const Surface* source, int x, int y, int width,
                              int height, int sourceX, int sourceY) {
  // Adding an offset turns a destination coordinate into a source one: x = 10 with sourceX = 3
  // gives -7, so destination column 12 reads source column 5. The arithmetic is in 64 bits because
  // x + width or sourceX - x can overflow an int.
  const std::int64_t offsetX = std::int64_t{sourceX} - x;
  const std::int64_t offsetY = std::int64_t{sourceY} - y;
  std::int64_t left = std::max<std::int64_t>(x, 0);
  std::int64_t top = std::max<std::int64_t>(y, 0);
  std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, dest.Width());
  std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, dest.Height());
  if (source != nullptr) {
    // The source's edges in destination coordinates: source column 0 lies at -offsetX. With x = 10
    // and sourceX = -4 the offset is -14, so left moves from 10 to 14, which reads source column
    // 0.
    left = std::max(left, -offsetX);
    top = std::max(top, -offsetY);
    right = std::min(right, source->Width() - offsetX);
    bottom = std::min(bottom, source->Height() - offsetY);
  }
  // A zero or negative width or height also ends here, since right then is no greater than left,
  // or bottom than top.
  if (right <= left || bottom <= top) return std::nullopt;
  return Placement{static_cast<LONG>(left),           static_cast<LONG>(top),
                   static_cast<LONG>(left + offsetX), static_cast<LONG>(top + offsetY),
                   static_cast<LONG>(right - left),   static_cast<LONG>(bottom - top)};
}

// Monochrome bitmaps meet colour ones through the contexts' colours.
ValueMap MapBetween(const Bitmap& from, const DeviceContext& source, const Bitmap& to,
                    const DeviceContext& dest) {
  const gdi::PixelFormat& fromFormat = from.Pixels().Format();
  const gdi::PixelFormat& toFormat = to.Pixels().Format();
  // Two monochrome bitmaps fail both tests and go through Between, so the contexts' colours play
  // no part.
  if (from.IsMonochrome() && !to.IsMonochrome()) {
    return ValueMap::FromMonochrome(toFormat, dest.TextColor(), dest.BackgroundColor());
  }
  if (to.IsMonochrome() && !from.IsMonochrome()) {
    return ValueMap::ToMonochrome(fromFormat, source.BackgroundColor());
  }
  return ValueMap::Between(fromFormat, toFormat);
}

BOOL Refuse(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    // The cast keeps bits 16 to 23, so SRCCOPY (0x00CC0020) gives 0xCC. The pattern stays 0 until
    // the destination's format is known.
    gdi::RasterOp op = {static_cast<BYTE>(rop >> 16), 0};
    const std::shared_ptr<DeviceContext> destContext = gdi::FindContext(dest);
    if (destContext == nullptr) return FALSE;
    std::shared_ptr<DeviceContext> sourceContext;
    // For an operation such as PATCOPY the source handle is not even looked up, and sourceContext
    // stays null, which the later steps test.
    if (op.ReadsSource()) {
      sourceContext = gdi::FindContext(source);
      if (sourceContext == nullptr) return FALSE;
    }
    std::shared_ptr<Bitmap> to;
    std::shared_ptr<Bitmap> from;
    COLORREF brushColor = 0;
    {
      // The lock covers only reading the selections; the shared pointers keep both bitmaps alive
      // during the copy, even if another thread selects others meanwhile.
      std::lock_guard lock(gdi::SelectionMutex());
      to = destContext->SelectedBitmap();
      if (sourceContext != nullptr) from = sourceContext->SelectedBitmap();
      brushColor = destContext->SelectedBrush().Color();
    }
    // The screen's context has no pixels until the compositor gives it some.
    if (to == nullptr || (sourceContext != nullptr && from == nullptr)) {
      return Refuse(ERROR_NOT_SUPPORTED);
    }
    Surface& toPixels = to->Pixels();
    const Surface* fromPixels = from != nullptr ? &from->Pixels() : nullptr;
    const std::optional<Placement> placement =
        Clip(toPixels, fromPixels, x, y, width, height, sourceX, sourceY);
    // Nothing left after clipping counts as success.
    if (!placement) return TRUE;
    op.pattern = toPixels.Format().ValueOf(gdi::RgbOf(brushColor));
    // Without a source, the destination's format stands on both sides, as Transfer takes a map in
    // either case.
    const ValueMap map = from != nullptr ? MapBetween(*from, *sourceContext, *to, *destContext)
                                         : ValueMap::Between(toPixels.Format(), toPixels.Format());
    gdi::Transfer(toPixels, fromPixels, *placement, map, op);
    return TRUE;
  });
}
