// The filtering-level map and the adaptive filtering it drives: pixels of
// low coherence (blurred or noisy ridges) get extra passes along their
// ridges, up to 7, kept in the low 3 bits of the coherence image.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/rows/RowImage.h"

namespace nfe {

struct FilteringLevelSettings {
  NInt orientsWindow;          // FilteringOrientsWindow
  NInt maxCoherence;           // FilteringMaxCoherence
  NInt minCoherence;           // FilteringMinCoherence
  NInt necessaryIterations;    // FilteringNecessaryIterations
  NInt additionalIterations;   // FilteringAdditionalIterations
  NInt singularPointDistance;  // BadAreaSPDistance
  bool useOldOrients;          // UseOldOrients
};

inline constexpr NByte kLevelBits = 7;

// The level of a usable pixel of coherence L away from singular points:
// the necessary passes plus the additional ones in proportion to how far
// L (raised to the minimum) lies below the maximum coherence, at most 7.
NByte NfeFilteringLevel(NInt coherence, const FilteringLevelSettings& settings);

// Re-estimates the orientation of every pixel from image (kept unusable
// where bit 7 was set) and writes each pixel's level into the low bits of
// its coherence byte: 0 outside the usable area and near singular points.
// Levels above 7 are stored as 7, since more would spill into the
// coherence bits.
NResult NfeFilteringLevels(const RowImage& image, const RowImage& orientations, const RowImage& coherences,
                           const NFRecord& record, const FilteringLevelSettings& settings);

// Filters each pixel of level L (low bits of levels) L times along its
// orientation with the long set, one pass per level step, counting the
// levels down to 0.
NResult NfeAdaptiveFilter(const RowImage& image, const RowImage& orientations, const RowImage& levels);

}  // namespace nfe
