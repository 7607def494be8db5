// Scaled and colour-keyed copies between memory contexts.
#include <algorithm>

#include "exports/Guarded.h"
#include "blit/BlitSource.h"
#include "blit/Stretch.h"
#include "objects/PixelsHeld.h"
#include "platform/GdiDrawing.h"

namespace gdi = platform::gdi;
using platform::gdi::Box;

namespace {

// The caller's arguments in context coordinates; StretchBetween moves them into the bitmaps'
// coordinates after validation.
struct Rectangles {
  int x, y, width, height;
  int sourceX, sourceY, sourceWidth, sourceHeight;
};

// Both rectangles as boxes; nothing, with ERROR_INVALID_PARAMETER, when a
// size is not positive.
std::optional<std::pair<Box, Box>> BoxesOf(const Rectangles& r) {
  // Negative sizes are refused too, so no mirrored copy reaches Stretch, which divides by the
  // destination size.
  if (r.width <= 0 || r.height <= 0 || r.sourceWidth <= 0 || r.sourceHeight <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  const auto box = [](int x, int y, int width, int height) {
    const auto clamp = platform::ClampCoordinate;
    // The far edge is summed in 64 bits because x + width can exceed an int, as with x =
    // 2147483647 and width = 1.
    return Box{clamp(x), clamp(y), clamp(std::int64_t{x} + width), clamp(std::int64_t{y} + height)};
  };
  const Box dest = box(r.x, r.y, r.width, r.height);
  const Box source = box(r.sourceX, r.sourceY, r.sourceWidth, r.sourceHeight);
  // Clamping can bring both edges of a box together even though its size was positive.
  if (dest.IsEmpty() || source.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  return std::pair{dest, source};
}

// Common path of both exports. Handles are resolved before the sizes are checked, so a bad handle
// is reported ahead of a bad rectangle.
BOOL StretchBetween(HDC dest, HDC source, const Rectangles& rectangles, DWORD rop,
                    std::optional<gdi::Rgb> key) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    const std::optional<gdi::DrawTarget> target = gdi::TargetOf(dest);
    if (!target) return FALSE;
    const std::optional<gdi::BlitSource> from = gdi::SourceOf(source);
    if (!from) return FALSE;
    const auto boxes = BoxesOf(rectangles);
    if (!boxes) return FALSE;
    // Stays in scope until the drawing below is done.
    const gdi::PixelsHeld held(*target->bitmap, from->bitmap.get());
    // The operation code is bits 16 to 23 of rop: SRCCOPY, 0x00CC0020, gives 0xCC. The brush
    // colour is converted once to a destination pixel value.
    const gdi::RasterOp op = {static_cast<BYTE>(rop >> 16),
                              target->ValueOf(target->state.brush->Color())};
    gdi::Stretch(*target, from->bitmap->Pixels(), gdi::MapBetween(*from, *target),
                 {target->InBitmap(boxes->first), gdi::ToBitmap(boxes->second, from->origin), op,
                  key});
    return TRUE;
  });
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  return StretchBetween(dest, source,
                        {x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight}, rop,
                        std::nullopt);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT transparent) {
  // The key is turned from COLORREF, with red in the low byte, into the Rgb order that Stretch
  // compares with: 0x0000FF becomes 0xFF0000.
  return StretchBetween(dest, source,
                        {x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight}, SRCCOPY,
                        gdi::RgbOf(static_cast<COLORREF>(transparent)));
}
