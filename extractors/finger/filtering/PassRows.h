// The row kernels of a filtering pass around the filter itself: the
// source row widened into the two slots the pass keeps it in, and the
// orientation each pixel is filtered along this pass, or kNoFilter. The
// SSE2 kernels give the same values as their scalar twins.
#pragma once

#include "NDefs.h"
#include "finger/filtering/OrientedRows.h"

namespace nfe {

// first[x] = second[x] = row[x] for x < width.
void WidenTwiceScalar(const NByte* row, NULong width, SourceWord* first, SourceWord* second);
void WidenTwiceSse2(const NByte* row, NULong width, SourceWord* first, SourceWord* second);

// chosen[x] = orientations[x] & 127 for x < width: every pixel filtered.
void ChooseEveryPixelScalar(const NByte* orientations, NULong width, NInt* chosen);
void ChooseEveryPixelSse2(const NByte* orientations, NULong width, NInt* chosen);

// What a row's level pass found: whether it filters any pixel, and
// whether any pixel has passes left after it.
struct LevelPass {
  bool filtered;
  bool left;
};

// One adaptive pass over a row: each pixel whose level (the low 3 bits of
// levels[x]) is not 0 is filtered along orientations[x] & 127 and its
// level counted down; the others are left (kNoFilter).
LevelPass ChooseLevelPassScalar(const NByte* orientations, NByte* levels, NULong width, NInt* chosen);
LevelPass ChooseLevelPassSse2(const NByte* orientations, NByte* levels, NULong width, NInt* chosen);

// The kernels for this machine.
inline void WidenTwice(const NByte* row, NULong width, SourceWord* first, SourceWord* second) {
#if defined(__SSE2__)
  WidenTwiceSse2(row, width, first, second);
#else
  WidenTwiceScalar(row, width, first, second);
#endif
}

inline void ChooseEveryPixel(const NByte* orientations, NULong width, NInt* chosen) {
#if defined(__SSE2__)
  ChooseEveryPixelSse2(orientations, width, chosen);
#else
  ChooseEveryPixelScalar(orientations, width, chosen);
#endif
}

inline LevelPass ChooseLevelPass(const NByte* orientations, NByte* levels, NULong width, NInt* chosen) {
#if defined(__SSE2__)
  return ChooseLevelPassSse2(orientations, levels, width, chosen);
#else
  return ChooseLevelPassScalar(orientations, levels, width, chosen);
#endif
}

}  // namespace nfe
