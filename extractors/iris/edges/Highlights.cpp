// The illuminators' reflections painted over before the edge search: their
// bright spots would otherwise ring the pupil with strong false edges.
#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

// Pixels above this are reflections; the band around them is widened by the
// dilation radius to take in their blurred rims.
constexpr NByte kHighlightLevel = 220;
constexpr NInt kHighlightGrowth = 3;

}  // namespace

void NeePaintMaskedRuns(const NByte* input, const NByte* mask, NByte* out, NInt width,
                        NInt longestRun) {
  NByte previous = 0;
  NInt start = -1;
  NByte startValue = 0;
  for (NInt x = 1; x <= width - 2; ++x) {
    const NByte current = mask[x];
    if (previous == 0 && current != 0) {
      start = x - 1;
      startValue = input[start];
    } else if (previous != 0 && current == 0 && start >= 0 && start < x &&
               x - start - 1 <= longestRun) {
      const double span = x - start;
      const NByte endValue = input[x];
      for (NInt k = 0; k < x - start; ++k) {
        out[start + k] = static_cast<NByte>(0.5 + startValue * (1 - k / span) + endValue * (k / span));
      }
    }
    previous = current;
  }
}

NResult NeePaintHighlights(const nfeatures::GrayRaster& input, const NeeImage& clone) {
  nfeatures::Scratch<NByte> mask;
  N_CHECK(nfeatures::AllocateScratch(clone.PixelCount(), mask, true));
  for (NInt y = 0; y < clone.height; ++y) {
    const NByte* row = input.Row(static_cast<NUInt>(y));
    NByte* maskRow = mask.get() + static_cast<std::size_t>(y) * clone.width;
    for (NInt x = 0; x < clone.width; ++x) maskRow[x] = row[x] > kHighlightLevel ? 255 : 0;
  }
  N_CHECK(NeeDilateMask(clone.width, clone.height, mask.get(), kHighlightGrowth));
  for (NInt y = 0; y < clone.height; ++y) {
    NeePaintMaskedRuns(input.Row(static_cast<NUInt>(y)),
                       mask.get() + static_cast<std::size_t>(y) * clone.width, &clone.At(0, y),
                       clone.width, clone.width);
  }
  return N_OK;
}

}  // namespace nee
