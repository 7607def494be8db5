#include "face/stream/MotionMeasure.h"

#include <cmath>
#include <new>
#include <vector>

#include "common/GrayRaster.h"

namespace nle {

namespace {

constexpr NInt kMotionBase = 30;
// Each pair (b, b + 1) from b = 4 on is also compared over a longer gap, so
// that a slow drift of the whole picture shows too: frame b + 1 against
// frame b - 4, the oldest of the five frames before it, outside the faces
// of those two frames.
constexpr NInt kFarDistance = 5;
// Block averages of the frames b + 1 - kFarDistance .. b + 1.
constexpr NInt kKeptFrames = kFarDistance + 1;

// Complete 4 x 4 blocks of a frame.
struct BlockGrid {
  NUInt columns;
  NUInt rows;
  std::size_t Cells() const { return std::size_t{columns} * rows; }
};

// The area around two faces that the block difference leaves out, in
// pixels, right and bottom exclusive: the union of the boxes widened by 0.3
// of their size on every side, each edge taken from one face, the later on
// a tie.
struct ExclusionBox {
  NLong left;
  NLong top;
  NLong right;
  NLong bottom;
};

NLong Widened(NInt size, double share) { return static_cast<NLong>(std::trunc(share * size)); }

ExclusionBox ExclusionOf(const NleFace& earlier, const NleFace& later) {
  const NleFace& leftFace = earlier.X < later.X ? earlier : later;
  const NleFace& topFace = earlier.Y < later.Y ? earlier : later;
  const NleFace& rightFace =
      NLong{earlier.X} + earlier.Width > NLong{later.X} + later.Width ? earlier : later;
  const NleFace& bottomFace =
      NLong{earlier.Y} + earlier.Height > NLong{later.Y} + later.Height ? earlier : later;
  return {leftFace.X - Widened(leftFace.Width, 0.3), topFace.Y - Widened(topFace.Height, 0.3),
          rightFace.X + Widened(rightFace.Width, 1.3),
          bottomFace.Y + Widened(bottomFace.Height, 1.3)};
}

void AverageBlocks(const nfeatures::GrayRaster& frame, const BlockGrid& grid, NByte* averages) {
  for (NUInt by = 0; by < grid.rows; ++by) {
    for (NUInt bx = 0; bx < grid.columns; ++bx) {
      unsigned sum = 0;
      for (NUInt y = 0; y < 4; ++y) {
        const NByte* row = frame.Row(4 * by + y) + 4 * bx;
        sum += row[0] + row[1] + row[2] + row[3];
      }
      *averages++ = static_cast<NByte>(sum / 16);
    }
  }
}

// The mean absolute difference of the block averages outside the box: a
// block row wholly above or below it counts whole, any other row only its
// blocks wholly left or right of it. 0 when no block counts.
NInt BlockDifference(const NByte* a, const NByte* b, const BlockGrid& grid,
                     const ExclusionBox& box) {
  NLong sum = 0;
  NLong counted = 0;
  for (NUInt by = 0; by < grid.rows; ++by) {
    const NLong top = NLong{4} * by;
    const bool wholeRow = top + 4 <= box.top || top >= box.bottom;
    const std::size_t rowStart = std::size_t{by} * grid.columns;
    for (NUInt bx = 0; bx < grid.columns; ++bx) {
      const NLong left = NLong{4} * bx;
      if (!wholeRow && left + 4 > box.left && left < box.right) continue;
      sum += std::abs(a[rowStart + bx] - b[rowStart + bx]);
      ++counted;
    }
  }
  return counted == 0 ? 0 : static_cast<NInt>(sum / counted);
}

bool SameSizes(const nfeatures::GrayRaster* rasters, NInt count) {
  for (NInt i = 1; i < count; ++i) {
    if (rasters[i].width != rasters[0].width || rasters[i].height != rasters[0].height)
      return false;
  }
  return true;
}

NInt Motion(const std::vector<nfeatures::GrayRaster>& rasters, const NleDetectionDetails* details) {
  const auto count = static_cast<NInt>(rasters.size());
  const BlockGrid grid{rasters[0].width / 4, rasters[0].height / 4};
  std::vector<NByte> kept(grid.Cells() * kKeptFrames);
  const auto averagesOf = [&](NInt frame) {
    return kept.data() + grid.Cells() * (frame % kKeptFrames);
  };
  AverageBlocks(rasters[0], grid, averagesOf(0));
  NLong sum = 0;
  NLong differences = 0;
  for (NInt b = 0; b + 1 < count; ++b) {
    const NInt next = b + 1;
    AverageBlocks(rasters[next], grid, averagesOf(next));
    sum += BlockDifference(averagesOf(b), averagesOf(next), grid,
                           ExclusionOf(details[b].Face, details[next].Face));
    ++differences;
    const NInt far = next - kFarDistance;
    if (far >= 0) {
      sum += BlockDifference(averagesOf(far), averagesOf(next), grid,
                             ExclusionOf(details[far].Face, details[next].Face));
      ++differences;
    }
  }
  return static_cast<NInt>(kMotionBase - sum / differences);
}

}  // namespace

NResult NleMeasureMotion(const HNImage* frames, const NleDetectionDetails* details, NInt count,
                         NInt* pMotion) {
  *pMotion = 0;
  if (count <= 9) return N_OK;
  try {
    std::vector<nfeatures::GrayRaster> rasters(static_cast<std::size_t>(count));
    for (NInt i = 0; i < count; ++i) {
      N_CHECK(nfeatures::RequireGrayRaster(frames[i], u"frames[i] is invalid", u"frames[i]", &rasters[i]));
    }
    if (SameSizes(rasters.data(), count)) *pMotion = Motion(rasters, details);
    return N_OK;
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
}

}  // namespace nle
