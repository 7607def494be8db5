/*
 * Turns the coherence of the ridges into a number of filter passes per pixel, then runs those
 * passes. NfeFilteringLevels comes first: it overwrites the orientations and stores the pass
 * counts in the coherence bytes, which NfeAdaptiveFilter then uses up. The image is filtered in
 * place, so each pass works on the result of the one before, while the orientations are not
 * estimated again between passes.
 */
#include "finger/filtering/FilteringLevels.h"

#include <algorithm>
#include <array>

#include "finger/filtering/FilterRows.h"
#include "finger/filtering/PassRows.h"
#include "finger/orientation/BadArea.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowImageStore.h"

namespace nfe {

NByte NfeFilteringLevel(NInt coherence, const FilteringLevelSettings& s) {
  const NInt raised = std::max(coherence, s.minCoherence);
  const NInt range = s.maxCoherence - s.minCoherence;
  // Adding half the range rounds the quotient to nearest, and equal limits skip the division. With
  // limits 20 and 100, 1 necessary and 4 additional passes, coherence 60 gives (4 * 40 + 40) / 80
  // = 2 extra, so level 3; at 100 or above nothing is added.
  const NInt extra =
      range == 0 ? 0 : (s.additionalIterations * (s.maxCoherence - std::min(raised, s.maxCoherence)) + range / 2) / range;
  return static_cast<NByte>(std::clamp(s.necessaryIterations + extra, 0, NInt{kLevelBits}));
}

NResult NfeFilteringLevels(const RowImage& image, const RowImage& orientations, const RowImage& coherences,
                           const NFRecord& record, const FilteringLevelSettings& settings) {
  N_CHECK(CheckSameSize(image, orientations));
  N_CHECK(CheckSameSize(image, coherences));
  N_CHECK(CheckWindow(settings.orientsWindow));
  // The orientation and the coherence of the image, taken here without the
  // minimum-module test.
  RowImageStore estimate;
  RowImageStore fresh;
  nfeatures::Scratch<NByte> near;
  N_CHECK(estimate.Allocate(image.width, image.height));
  N_CHECK(fresh.Allocate(image.width, image.height));
  N_CHECK(nfeatures::AllocateScratch(image.width, near));
  N_CHECK(NfePixelOrientations(image, fresh.Image(), estimate.Image(), settings.orientsWindow,
                               {0, settings.useOldOrients}));
  // The level of every coherence byte, so that the pixels look theirs up.
  std::array<NByte, 256> levelOf;
  for (NInt c = 0; c < 256; ++c) levelOf[static_cast<std::size_t>(c)] = NfeFilteringLevel(c, settings);

  for (NUInt y = 0; y < image.height; ++y) {
    NfeMarkNearSingularPoints(settings.singularPointDistance, record, static_cast<NInt>(y), image.width, near.get());
    const NByte* local = estimate.Image().Row(y);
    const NByte* freshOrientation = fresh.Image().Row(y);
    NByte* orientation = orientations.Row(y);
    NByte* coherence = coherences.Row(y);
    for (NUInt x = 0; x < image.width; ++x) {
      // Bit 7 has to be read before the next line replaces the byte; that line carries the bit
      // over.
      const bool usable = (orientation[x] & 0x80) == 0;
      orientation[x] = static_cast<NByte>(freshOrientation[x] | (orientation[x] & 0x80));
      // The level follows the coherence estimated here, not the one already stored in coherences,
      // whose upper five bits stay as they were.
      const NByte level = usable && near[x] == 0 ? levelOf[local[x]] : 0;
      coherence[x] = static_cast<NByte>((coherence[x] & ~kLevelBits) | level);
    }
  }
  return N_OK;
}

NResult NfeAdaptiveFilter(const RowImage& image, const RowImage& orientations, const RowImage& levels) {
  N_CHECK(CheckSameSize(image, orientations));
  N_CHECK(CheckSameSize(image, levels));
  for (;;) {
    // Whether any pixel has passes still to come: once none has, a further
    // pass would filter nothing.
    bool left = false;
    // The callback runs once per row, so left gathers the answer over the whole image before it is
    // tested.
    N_CHECK(FilterRows(image, kLongSet, [&](NULong y, NInt* chosen) {
      const auto row = static_cast<NUInt>(y);
      const LevelPass pass = ChooseLevelPass(orientations.Row(row), levels.Row(row), image.width, chosen);
      left = left || pass.left;
      return pass.filtered;
    }));
    if (!left) return N_OK;
  }
}

}  // namespace nfe
