// Dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down. The dialog font's base units are
// 6 x 13 pixels; halves round up.
#pragma once

namespace platform::user32 {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

constexpr int HorizontalPixels(int units) { return (units * kBaseUnitX * 2 + 4) / 8; }
constexpr int VerticalPixels(int units) { return (units * kBaseUnitY + 4) / 8; }

// The start that centres `size` on `extent`, the half pixel going right and down.
constexpr int CentredStart(int extent, int size) {
  const int twice = extent - size + 1;
  return twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
}

static_assert(HorizontalPixels(355) == 533 && VerticalPixels(200) == 325);
static_assert(CentredStart(1024, 533) == 246 && CentredStart(768, 325) == 222);

}  // namespace platform::user32
