// Filled and framed rectangles and pattern fills.
#include <algorithm>

#include "exports/Guarded.h"
#include "draw/DrawTarget.h"
#include "objects/PixelsHeld.h"
#include "platform/GdiDrawing.h"

namespace gdi = platform::gdi;
using platform::gdi::Box;
using platform::gdi::DrawTarget;

namespace {

// Brush handles 1 to 31 stand for a system colour plus one.
constexpr std::uintptr_t kMaxSystemColorBrush = 31;

// The brush's colour; nothing, with ERROR_INVALID_HANDLE, for a handle that
// is no brush.
std::optional<COLORREF> BrushColor(HBRUSH brush) {
  const auto number = reinterpret_cast<std::uintptr_t>(brush);
  if (number >= 1 && number <= kMaxSystemColorBrush) {
    return GetSysColor(static_cast<int>(number - 1));
  }
  const std::shared_ptr<gdi::Brush> found = gdi::FindObjectOf<gdi::Brush>(brush);
  if (found == nullptr) return std::nullopt;
  return found->Color();
}

Box BoxOf(const RECT& rect) {
  const auto clamp = platform::ClampCoordinate;
  return {clamp(rect.left), clamp(rect.top), clamp(rect.right), clamp(rect.bottom)};
}

// Runs the drawing with the target, the rectangle's box and the brush's
// value; 0 with the last error set when one of them is bad.
template <typename Draw>
int WithBrush(HDC dc, const RECT* rect, HBRUSH brush, Draw draw) {
  return gdi::Guarded<int>(0, [&]() -> int {
    const std::optional<DrawTarget> target = gdi::TargetOf(dc);
    if (!target) return 0;
    const std::optional<COLORREF> color = BrushColor(brush);
    if (!color) return 0;
    if (rect == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const gdi::PixelsHeld held(*target->bitmap);
    draw(*target, target->InBitmap(BoxOf(*rect)), target->ValueOf(*color));
    return 1;
  });
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return WithBrush(dc, rect, brush, gdi::FillBox);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return WithBrush(
      dc, rect, brush, [](const DrawTarget& target, const Box& box, std::uint32_t value) {
        if (box.IsEmpty()) return;
        gdi::FillBox(target, {box.left, box.top, box.right, box.top + 1}, value);
        gdi::FillBox(target, {box.left, box.bottom - 1, box.right, box.bottom}, value);
        gdi::FillBox(target, {box.left, box.top + 1, box.left + 1, box.bottom - 1}, value);
        gdi::FillBox(target, {box.right - 1, box.top + 1, box.right, box.bottom - 1}, value);
      });
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    const gdi::RasterOp op = {static_cast<BYTE>(rop >> 16), 0};
    if (op.ReadsSource()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::optional<DrawTarget> target = gdi::TargetOf(dc);
    if (!target) return FALSE;
    // A negative size reaches from the corner the other way.
    const auto clamp = platform::ClampCoordinate;
    const std::int64_t x1 = std::int64_t{x} + width;
    const std::int64_t y1 = std::int64_t{y} + height;
    const RECT rect = {clamp(std::min<std::int64_t>(x, x1)), clamp(std::min<std::int64_t>(y, y1)),
                       clamp(std::max<std::int64_t>(x, x1)), clamp(std::max<std::int64_t>(y, y1))};
    const gdi::PixelsHeld held(*target->bitmap);
    gdi::PatternBox(*target, target->InBitmap(BoxOf(rect)), {op.code, target->ValueOf(target->state.brush->Color())});
    return TRUE;
  });
}
