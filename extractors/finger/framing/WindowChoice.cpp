/*
 * Picks the crop window in two stages: a centred window of about the allowed area, then a search
 * over the edge energy grid that may replace it. The centred window is written to the output
 * first, so an early return or a failed allocation still leaves a result there. The search tries
 * several shapes on one grid and carries the largest sum from shape to shape.
 */
#include "finger/framing/WindowChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/ScratchBlock.h"
#include "finger/framing/EdgeEnergyGrid.h"
#include "finger/framing/WindowSearch.h"

namespace nfe {
namespace {

// Adds 0.5 and truncates, capped where an NInt ends.
NInt RoundCapped(double value) {
  return value >= INT32_MAX ? INT32_MAX : static_cast<NInt>(value + 0.5);
}

}  // namespace

FrameBox NfeCenteredWindow(NInt width, NInt height, NInt maxWidth, NInt maxHeight) {
  const double area = static_cast<double>(maxWidth) * maxHeight;
  NInt cw = maxWidth, ch = maxHeight;
  if (width < cw) {
    // With a 300 x 1000 region and a 400 x 600 limit the area is 240000, so ch becomes 240000 /
    // 300 = 800 and the window is 300 x 800 at (0, 100).
    ch = width > 0 ? RoundCapped(area / width) : INT32_MAX;
    cw = width;
  }
  if (height < ch) {
    cw = std::min(width, height > 0 ? RoundCapped(area / height) : maxWidth);
    ch = height;
  }
  return {(width - cw) / 2, (height - ch) / 2, cw, ch};
}

NResult NfeChooseWindow(NInt width, NInt height, SourcePixels region, NInt maxWidth, NInt maxHeight,
                        FrameBox* pWindow) {
  *pWindow = NfeCenteredWindow(width, height, maxWidth, maxHeight);
  const NInt cw = pWindow->width, ch = pWindow->height;
  if (cw + 20 >= width && ch + 20 >= height) return N_OK;
  const EdgeGridSize grid = NfeEdgeGridSize(width, height);
  if (grid.columns < 3 || grid.rows < 3) return N_OK;

  const auto cellCount = static_cast<NULong>(grid.columns) * static_cast<NULong>(grid.rows);
  nfeatures::Scratch<NLong> work;
  // One block holds the grid and, behind it, one sum per grid column as work space for the search.
  N_CHECK(nfeatures::AllocateScratch(cellCount + static_cast<NULong>(grid.columns), work));
  NLong* cells = work.get();
  NLong* columnSums = cells + cellCount;
  NfeCollectEdgeEnergy(height, region, grid, cells);

  // Five shapes of about the target's area, from twice as wide to twice as
  // tall as the target, in cells of 2 x 3 pixels.
  const double step = std::pow(2.0, 0.25);
  // For a 400 x 600 window a runs through 283, 238, 200, 168, 141 and b through 141, 168, 200,
  // 238, 283.
  NInt a = RoundCapped((cw + 1) / 2 * std::sqrt(2.0));
  NInt b = RoundCapped((ch + 1) / 3 / std::sqrt(2.0));
  WindowSpot best{0, 0, 0};
  for (int shape = 0; shape < 5; ++shape) {
    if (a >= 1 && b >= 1 && a <= grid.columns && b <= grid.rows) {
      const WindowSpot spot = NfeSearchWindow(grid.columns, grid.rows, cells, a, b, columnSums);
      if (spot.sum > best.sum) {
        best = spot;
        pWindow->width = std::min(2 * a, width);
        pWindow->height = std::min(3 * b, height);
      }
    }
    a = RoundCapped(a / step);
    b = RoundCapped(b * step);
  }
  // With no positive sum neither size nor position was touched, and the centred window stands.
  if (best.sum > 0) {
    pWindow->x = 2 * best.column + 5;
    pWindow->y = 3 * best.row + 7;
  }
  return N_OK;
}

}  // namespace nfe
