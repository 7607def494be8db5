// Progressions of empty scans (EmptyScanJpeg.h) shaped to cost a decoder
// far more than an honest progressive frame of their size while holding no
// more scans than a frame may: a refinement scan tests every coefficient of
// its band in every block, even in a run of end-of-band that codes nothing,
// so a few bytes a scan buy a pass over a whole band of the frame, and
// every scan buys a pass over the blocks it codes. Each form gives every
// component its DC scan, then spends its scans on the first component (the
// luma, the largest at 4:2:0); the callers choose how many, up to the most
// a frame of their components may hold.
#pragma once

#include "imaging/EmptyScanJpeg.h"

namespace imaging {

// libjpeg's coarsest point transform: the bit a band's first scan may
// leave its coefficients at.
inline constexpr int kCoarsestBit = 13;

namespace crafted_detail {

inline EmptyProgression WithDcScans(EmptyProgression frame) {
  frame.scans.clear();
  for (unsigned c = 0; c < frame.components; ++c) frame.scans.push_back({.first = c, .bandStart = 0, .bandEnd = 0});
  return frame;
}

}  // namespace crafted_detail

// A valid progression: the luma's AC band 1..63 cut into `bands` bands,
// each sent `refinements` bits short (at most the coarsest bit) and refined
// bit by bit to the last, so that every AC coefficient is refined that many
// times: 13 refinements of 13 bands take 182 scans.
inline EmptyProgression BandedRefinements(const EmptyProgression& frame, int bands, int refinements = kCoarsestBit) {
  EmptyProgression crafted = crafted_detail::WithDcScans(frame);
  for (int band = 0; band < bands; ++band) {
    const int start = 1 + 63 * band / bands;
    const int end = 63 * (band + 1) / bands;
    crafted.scans.push_back({.first = 0, .bandStart = start, .bandEnd = end, .low = refinements});
    for (int bit = refinements; bit > 0; --bit) {
      crafted.scans.push_back({.first = 0, .bandStart = start, .bandEnd = end, .high = bit, .low = bit - 1});
    }
  }
  return crafted;
}

// The luma's whole AC band sent at bit 1 and refined to bit 0 `times`
// times over: from the second refinement on, libjpeg warns of a bogus
// progression and goes on.
inline EmptyProgression RepeatedRefinements(const EmptyProgression& frame, int times) {
  EmptyProgression crafted = crafted_detail::WithDcScans(frame);
  crafted.scans.push_back({.first = 0, .bandStart = 1, .bandEnd = 63, .low = 1});
  for (int time = 0; time < times; ++time) {
    crafted.scans.push_back({.first = 0, .bandStart = 1, .bandEnd = 63, .high = 1, .low = 0});
  }
  return crafted;
}

// The luma's whole AC band sent `times` times over as a first scan, which
// libjpeg takes for a first scan every time.
inline EmptyProgression RepeatedFirstScans(const EmptyProgression& frame, int times) {
  EmptyProgression crafted = crafted_detail::WithDcScans(frame);
  for (int time = 0; time < times; ++time) crafted.scans.push_back({.first = 0, .bandStart = 1, .bandEnd = 63});
  return crafted;
}

}  // namespace imaging
