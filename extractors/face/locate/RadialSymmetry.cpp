// The radial symmetry transform: edges vote for the centres of the dark
// discs they could bound, and the smoothed votes peak at a disc's centre.
// Votes are squared gradients, up to 2 x 880^2 each, so they and their
// sums are 64-bit: a patch of ordinary size would overflow 32 bits.
#include "face/locate/RadialSymmetry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "nbase/NCheck.h"
#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"
#include "common/SlidingWindows.h"

namespace {

// Brighter pixels are glints and skin, not edges of an iris.
constexpr NByte kClipLevel = 220;
constexpr NULong kSmoothingRadius = 2;

void Clip(const nfeatures::GrayRaster& patch) {
  for (NUInt y = 0; y < patch.height; ++y) {
    NByte* row = patch.Row(y);
    for (NUInt x = 0; x < patch.width; ++x) row[x] = std::min(row[x], kClipLevel);
  }
}

// Every interior pixel whose gradient lies within 30 degrees of horizontal
// adds its squared gradient r pixels towards its darker side, for each
// radius r.
void Vote(const nfeatures::GrayRaster& patch, NInt minRadius, NInt maxRadius, NLong* votes) {
  const NUInt w = patch.width, h = patch.height;
  for (NUInt y = 1; y + 1 < h; ++y) {
    const NByte* above = patch.Row(y - 1);
    const NByte* centre = patch.Row(y);
    const NByte* below = patch.Row(y + 1);
    for (NUInt x = 1; x + 1 < w; ++x) {
      const int sx = (above[x - 1] + 2 * centre[x - 1] + below[x - 1]) -
                     (above[x + 1] + 2 * centre[x + 1] + below[x + 1]);
      const int sy = (above[x - 1] + 2 * above[x] + above[x + 1]) -
                     (below[x - 1] + 2 * below[x] + below[x + 1]);
      const double f = std::atan2(-sy, sx);
      if (!(std::fabs(std::numbers::pi / 2 - std::fabs(f)) > std::numbers::pi / 3)) continue;
      const NLong weight = NLong{sx} * sx + NLong{sy} * sy;
      const double c = std::cos(f), s = std::sin(f);
      for (NInt r = minRadius; r <= maxRadius; ++r) {
        // Truncation toward zero: a position just left of or above the
        // patch lands on its first column or row.
        const double px = std::trunc(x + r * c + 0.5), py = std::trunc(y - r * s + 0.5);
        if (px >= 0 && py >= 0 && px < w && py < h) {
          votes[static_cast<NULong>(py) * w + static_cast<NULong>(px)] += weight;
        }
      }
    }
  }
}

// The mean of the 5 x 5 window around (x, y), cut at the borders.
NLong SmoothedAt(const NLong* votes, NUInt w, NUInt h, NUInt x, NUInt y) {
  const nfeatures::Span rows = nfeatures::SpanAround(y, kSmoothingRadius, h);
  const nfeatures::Span columns = nfeatures::SpanAround(x, kSmoothingRadius, w);
  NLong sum = 0;
  for (NULong row = rows.first; row <= rows.last; ++row) {
    for (NULong column = columns.first; column <= columns.last; ++column) {
      sum += votes[row * w + column];
    }
  }
  return sum / static_cast<NLong>(rows.Size() * columns.Size());
}

}  // namespace

NResult NleRadialSymmetry(HNImage pPatch, NInt minRadius, NInt maxRadius, NInt* pX, NInt* pY,
                          NLong* pValue) {
  N_CHECK_NOT_NULL(pPatch);
  N_CHECK_NOT_NULL(pX);
  N_CHECK_NOT_NULL(pY);
  N_CHECK_NOT_NULL(pValue);
  nfeatures::GrayRaster patch{};
  N_CHECK(nfeatures::RequireGrayRaster(pPatch, u"pPatch is invalid", u"pPatch", &patch));
  if (minRadius < 0) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"minRadius is out of range", u"minRadius");
  }
  *pX = 0;
  *pY = 0;
  *pValue = 0;
  if (patch.PixelCount() == 0) return N_OK;
  // No vote lands farther than the patch's sides from its edge.
  const NInt reach =
      static_cast<NInt>(std::min<NULong>(NULong{patch.width} + patch.height, INT32_MAX - 1));
  maxRadius = std::min(maxRadius, reach);

  nfeatures::Scratch<NLong> votes;
  N_CHECK(nfeatures::AllocateScratch(patch.PixelCount(), votes, true));
  Clip(patch);
  Vote(patch, minRadius, maxRadius, votes.get());
  NLong best = -1;
  for (NUInt y = 0; y < patch.height; ++y) {
    for (NUInt x = 0; x < patch.width; ++x) {
      const NLong value = SmoothedAt(votes.get(), patch.width, patch.height, x, y);
      if (value > best) {
        best = value;
        *pX = static_cast<NInt>(x);
        *pY = static_cast<NInt>(y);
      }
    }
  }
  *pValue = best;
  return N_OK;
}
