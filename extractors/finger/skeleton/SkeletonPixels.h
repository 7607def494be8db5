// What every skeleton rule reads around a pixel: its eight neighbours as a
// pattern index, the crossing number of that ring, the step a trace takes
// from it, and the thinning table.
// Skeletons hold 0 for ridge and anything else for background.
#pragma once

#include <array>

#include "finger/rows/RowImage.h"

namespace nfe {

inline constexpr NByte kRidgePixel = 0;
inline constexpr NByte kBackgroundPixel = 255;

struct PixelOffset {
  NInt dx;
  NInt dy;
};

// The ring a, aR, r, bR, b, bL, l, aL: neighbour k is bit k of a pattern
// index (128 aL + 64 l + 32 bL + 16 b + 8 bR + 4 r + 2 aR + 1 a).
inline constexpr PixelOffset kRing[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                         {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

// The order in which a trace looks for the next ridge pixel: the four
// 4-neighbours a, r, b, l first, then the diagonals aR, bR, bL, aL.
inline constexpr PixelOffset kStepOrder[8] = {{0, -1}, {1, 0},  {0, 1},  {-1, 0},
                                              {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

inline constexpr bool IsRidge(NByte value) { return value == kRidgePixel; }

// The pattern index of x from the rows above, at and below it; x must have
// both side neighbours.
inline NUInt PatternOfRows(const NByte* above, const NByte* row, const NByte* below, NUInt x) {
  // Each row's bits apart first: a trace waits on the pattern at every
  // step, and the three rows' bits then join in two steps.
  const NUInt fromAbove = NUInt{IsRidge(above[x])} | NUInt{IsRidge(above[x + 1])} << 1 |
                          NUInt{IsRidge(above[x - 1])} << 7;
  const NUInt fromRow = NUInt{IsRidge(row[x + 1])} << 2 | NUInt{IsRidge(row[x - 1])} << 6;
  const NUInt fromBelow = NUInt{IsRidge(below[x + 1])} << 3 | NUInt{IsRidge(below[x])} << 4 |
                          NUInt{IsRidge(below[x - 1])} << 5;
  return fromAbove | fromRow | fromBelow;
}

// The pattern index of an interior pixel (all eight neighbours inside).
inline NUInt PatternAt(const RowImage& image, NInt x, NInt y) {
  return PatternOfRows(image.Row(static_cast<NUInt>(y - 1)), image.Row(static_cast<NUInt>(y)),
                       image.Row(static_cast<NUInt>(y + 1)), static_cast<NUInt>(x));
}

// The same neighbours seen half a turn round: the index of the second
// thinning sub-pass (128 bR + 64 r + 32 aR + 16 a + 8 aL + 4 l + 2 bL + 1 b).
inline constexpr NUInt HalfTurn(NUInt pattern) { return ((pattern >> 4) | (pattern << 4)) & 255; }

namespace skeleton_detail {

constexpr std::array<NByte, 256> CrossingNumbers() {
  std::array<NByte, 256> table{};
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    NByte count = 0;
    for (NUInt k = 0; k < 8; ++k) {
      const bool background = (pattern >> k & 1) == 0;
      const bool nextRidge = (pattern >> ((k + 1) % 8) & 1) != 0;
      if (background && nextRidge) ++count;
    }
    table[pattern] = count;
  }
  return table;
}

constexpr std::array<bool, 256> ThinningTable() {
  constexpr NUInt kDeletable[] = {7,   14,  15,  28,  30,  31,  56,  60,  62,  63,  67,  88,
                                  97,  99,  112, 120, 124, 126, 131, 135, 143, 159, 191, 193,
                                  195, 208, 216, 224, 225, 227, 240, 248, 252, 254};
  std::array<bool, 256> table{};
  for (const NUInt pattern : kDeletable) table[pattern] = true;
  return table;
}

}  // namespace skeleton_detail

// The number of background-to-ridge changes round the ring a .. aL: 1 at a
// ridge ending, 2 along a ridge, 3 at a bifurcation.
inline constexpr std::array<NByte, 256> kCrossingNumbers = skeleton_detail::CrossingNumbers();

// 1 where a ridge pixel with that pattern may be deleted by thinning.
inline constexpr std::array<bool, 256> kThinningTable = skeleton_detail::ThinningTable();

inline NInt CrossingAt(const RowImage& image, NInt x, NInt y) {
  return kCrossingNumbers[PatternAt(image, x, y)];
}

inline bool OnBorder(const RowImage& image, NInt x, NInt y) {
  return x == 0 || y == 0 || x + 1 == static_cast<NInt>(image.width) ||
         y + 1 == static_cast<NInt>(image.height);
}

inline NByte& PixelAt(const RowImage& image, NInt x, NInt y) {
  return image.Row(static_cast<NUInt>(y))[x];
}

namespace skeleton_detail {

// For each pattern, the offset to its first ridge neighbour in step order,
// {0, 0} when it has none.
constexpr std::array<PixelOffset, 256> FirstSteps() {
  // The ring bit of each step: a, r, b, l, aR, bR, bL, aL.
  constexpr NUInt kBitOfStep[8] = {0, 2, 4, 6, 1, 3, 5, 7};
  std::array<PixelOffset, 256> table{};
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    NUInt step = 0;
    while (step < 8 && (pattern >> kBitOfStep[step] & 1) == 0) ++step;
    if (step < 8) table[pattern] = kStepOrder[step];
  }
  return table;
}

}  // namespace skeleton_detail

inline constexpr std::array<PixelOffset, 256> kFirstSteps = skeleton_detail::FirstSteps();

// Moves (x, y) to its first ridge neighbour in step order, read from the
// pattern of (x, y); false when it has none. A trace takes the pattern for
// the crossing number too, so it reads the neighbours once per step, and
// the step is one lookup from the pattern, since each step waits on the
// one before.
inline bool StepByPattern(NUInt pattern, NInt& x, NInt& y) {
  const PixelOffset step = kFirstSteps[pattern];
  x += step.dx;
  y += step.dy;
  return pattern != 0;
}

}  // namespace nfe
