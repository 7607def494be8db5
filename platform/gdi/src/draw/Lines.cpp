// Pens, the current position and lines.
#include <algorithm>
#include <cstdint>

#include "exports/Guarded.h"
#include "draw/DrawTarget.h"
#include "objects/PixelsHeld.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"

namespace gdi = platform::gdi;
using platform::gdi::Box;
using platform::gdi::DrawTarget;
using platform::gdi::Pen;

namespace {

// Pixel i of the line from (x0, y0) with n = max(|dx|, |dy|) steps lies
// i steps along the longer axis and round(i * shorter / n) along the other;
// the end point (step n) is not drawn. Only the steps whose pixels can reach
// the clip are visited, so a line of huge coordinates costs what is visible.
void DrawLine(const DrawTarget& target, const Pen& pen, std::int64_t x0, std::int64_t y0,
              std::int64_t x1, std::int64_t y1) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
  // A line of no length draws nothing, and leaving here also keeps the divisor twiceSteps below
  // from being 0.
  if (steps == 0 || target.clip.IsEmpty()) return;
  const std::int64_t major = alongX ? dx : dy;
  const std::int64_t minor = alongX ? dy : dx;
  const std::int64_t majorStart = alongX ? x0 : y0;
  const std::int64_t minorStart = alongX ? y0 : x0;
  const std::int64_t majorSign = major > 0 ? 1 : -1;

  const LONG width = std::max<LONG>(pen.Width(), 1);
  // An even width has its extra pixel on the right and bottom: width 4 gives before = 1 and covers
  // x - 1 to x + 2, while width 3 reaches one pixel to each side.
  const LONG before = (width - 1) / 2;
  const Box bounds = target.clip.Bounds();
  // Widened by the pen's width, because a thick pen's square can reach into the clip from a centre
  // outside it.
  const std::int64_t low = (alongX ? bounds.left : bounds.top) - width;
  const std::int64_t high = (alongX ? bounds.right : bounds.bottom) + width;
  // The steps whose major coordinate lies in [low, high].
  std::int64_t first = majorSign > 0 ? low - majorStart : majorStart - high;
  // With a clip from 0 to 10 and width 1, [low, high] is [-1, 11]. A line from x = -1000 to 1000
  // then visits steps 999 to 1011 instead of all 2000; drawn from 1000 to -1000 it visits 989 to
  // 1001.
  std::int64_t last = majorSign > 0 ? high - majorStart : majorStart - low;
  first = std::max<std::int64_t>(first, 0);
  // Stopping at steps - 1 is what leaves the end point undrawn.
  last = std::min(last, steps - 1);

  const std::uint32_t value = target.ValueOf(pen.Color());
  const std::int64_t twiceSteps = 2 * steps;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t along = majorStart + majorSign * i;
    // Rounds i * minor / steps by taking the floor of (2 * i * minor + steps) / (2 * steps).
    // Integer division cuts towards 0, so negative values need the second form. Halves go to the
    // larger coordinate: for 4 steps and minor 2, steps 1 to 3 give 1, 1, 2; for minor -2 they
    // give 0, -1, -1.
    const std::int64_t scaled = 2 * i * minor + steps;
    const std::int64_t floorDiv =
        scaled >= 0 ? scaled / twiceSteps : -((-scaled + twiceSteps - 1) / twiceSteps);
    const std::int64_t across = minorStart + floorDiv;
    const auto x = static_cast<LONG>(alongX ? along : across);
    const auto y = static_cast<LONG>(alongX ? across : along);
    if (width == 1) {
      // WriteValues is given no clip, so the pixel is tested here; FillBox does its own clipping.
      if (target.clip.Contains(x, y)) target.Pixels().WriteValues(y, x, 1, &value);
    } else {
      // Squares of neighbouring steps overlap, which does no harm because each sets the same
      // value.
      gdi::FillBox(target, {x - before, y - before, x - before + width, y - before + width}, value);
    }
  }
}

}  // namespace

namespace platform::gdi {

// The pens are made and registered on the first call and never destroyed. An unknown number gives
// null without an error, since GetStockObject still has the fonts to try.
std::shared_ptr<Pen> StockPen(int object) {
  struct Pens {
    std::shared_ptr<Pen> white = std::make_shared<Pen>(true, 1, RGB(255, 255, 255));
    std::shared_ptr<Pen> black = std::make_shared<Pen>(true, 1, RGB(0, 0, 0));
    std::shared_ptr<Pen> none = std::make_shared<Pen>(false, 1, RGB(0, 0, 0));
    Pens() {
      for (const auto& pen : {white, black, none}) RegisterStockObject(pen);
    }
  };
  static const Pens* const pens = new Pens;
  switch (object) {
    case WHITE_PEN:
      return pens->white;
    case BLACK_PEN:
      return pens->black;
    case NULL_PEN:
      return pens->none;
    default:
      return nullptr;
  }
}

}  // namespace platform::gdi

HPEN CreatePen(int style, int width, COLORREF color) {
  return gdi::Guarded<HPEN>(nullptr, [&]() -> HPEN {
    if (style != PS_SOLID && style != PS_NULL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // A width of 0 or less becomes 1, and 65536 is the widest pen.
    const LONG pixels = std::clamp(width, 1, 1 << 16);
    return gdi::Register<HPEN>(std::make_shared<Pen>(style == PS_SOLID, pixels, color));
  });
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return FALSE;
  std::lock_guard lock(gdi::SelectionMutex());
  gdi::DrawingState& state = context->State();
  // The old position is handed out before it is overwritten. Positions are stored in the context's
  // coordinates, not the bitmap's.
  if (previous != nullptr) *previous = {state.positionX, state.positionY};
  state.positionX = x;
  state.positionY = y;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    const std::optional<DrawTarget> target = gdi::TargetOf(dc);
    if (!target) return FALSE;
    const gdi::DrawingState& state = target->state;
    // A pen that draws nothing still moves the position below.
    if (state.pen->IsVisible()) {
      const gdi::PixelsHeld held(*target->bitmap);
      DrawLine(*target, *state.pen, target->X(state.positionX), target->Y(state.positionY),
               target->X(x), target->Y(y));
    }
    // The new position is stored unshifted. MoveToEx takes the selection lock itself, which
    // TargetOf has released by now, and the pixels are no longer held either.
    return MoveToEx(dc, x, y, nullptr);
  });
}
