/*
 * Fills the work image by clearing it, copying certain skeleton pixels and stamping squares of 100
 * round the others. A stamp wins over a copy whichever comes first, so scan order does not affect
 * the result. Single squares can later be opened with CopySquare and closed with MarkSquare.
 */
#include "finger/ridgecounts/UncertainZones.h"

#include <algorithm>

#include "finger/orientation/UsableArea.h"
#include "finger/rows/ImageChecks.h"
#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

namespace {


// Cuts the square at the image's edges: window 2 round x = 1 covers columns 0 to 3. The far edges
// are added in 64 bits, since coordinate plus radius could overflow NInt.
template <typename Write>
void ForSquare(const RowImage& image, NInt x, NInt y, NInt window, Write&& write) {
  const NInt radius = std::clamp(window, 0, 65535);
  const NInt top = std::max(0, y - radius);
  const NInt bottom = static_cast<NInt>(std::min<NLong>(NLong{y} + radius, image.height - 1));
  const NInt left = std::max(0, x - radius);
  const NInt right = static_cast<NInt>(std::min<NLong>(NLong{x} + radius, image.width - 1));
  for (NInt j = top; j <= bottom; ++j) {
    for (NInt i = left; i <= right; ++i) write(i, j);
  }
}

}  // namespace

void CopySquare(const RowImage& skeleton, const RowImage& work, NInt x, NInt y, NInt window) {
  ForSquare(work, x, y, window, [&](NInt i, NInt j) { PixelAt(work, i, j) = PixelAt(skeleton, i, j); });
}

// Undoes CopySquare exactly if the same square was wholly 100 before.
void MarkSquare(const RowImage& work, NInt x, NInt y, NInt window) {
  ForSquare(work, x, y, window, [&](NInt i, NInt j) { PixelAt(work, i, j) = kUncertain; });
}

NResult NfeBuildRidgeCountImage(const RowImage& skeleton, const RowImage& orientations, const RowImage& work,
                                bool allPairs, NInt window) {
  N_CHECK(CheckSameSize(skeleton, orientations));
  N_CHECK(CheckSameSize(skeleton, work));
  N_CHECK(CheckWindow(window));
  if (allPairs) {
    for (NUInt y = 0; y < skeleton.height; ++y) std::copy_n(skeleton.Row(y), skeleton.width, work.Row(y));
    return N_OK;
  }
  // A leftover 100 would pass for a mark below. The outermost pixels, which the loop skips, stay
  // background unless a square reaches them.
  for (NUInt y = 0; y < work.height; ++y) std::fill_n(work.Row(y), work.width, kBackgroundPixel);
  const NInt width = static_cast<NInt>(skeleton.width);
  const NInt height = static_cast<NInt>(skeleton.height);
  for (NInt y = 1; y + 1 < height; ++y) {
    const NByte* usable = orientations.Row(static_cast<NUInt>(y));
    const NByte* row = skeleton.Row(static_cast<NUInt>(y));
    NByte* out = work.Row(static_cast<NUInt>(y));
    for (NInt x = 1; x + 1 < width; ++x) {
      bool certain = IsUsable(usable[x]);
      if (certain && IsRidge(row[x])) {
        const NInt crossing = CrossingAt(skeleton, x, y);
        certain = crossing == 0 || crossing == 2;
      }
      if (!certain) {
        MarkSquare(work, x, y, window);
      } else if (out[x] != kUncertain) {
        // Squares stamped from earlier pixels reach ahead of the scan; this test preserves them.
        out[x] = row[x];
      }
    }
  }
  return N_OK;
}

}  // namespace nfe
