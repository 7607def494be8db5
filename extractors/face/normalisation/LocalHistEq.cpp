// Local histogram equalisation: each pixel becomes its rank among the
// pixels of its window. The window's histogram moves along each row, one
// column in and one out per step, read straight from the source rows.
#include <algorithm>

#include "PhotometricNormalization.h"
#include "RasterStep.h"

namespace {

// The window's levels counted one by one and in groups of 16, so that the
// count below a level adds at most 15 groups and 15 levels.
struct WindowHistogram {
  NULong counts[256];
  NULong groups[16];

  void AddColumn(const NByte* top, NULong stride, NULong rows) {
    for (NULong r = 0; r < rows; ++r) {
      const NByte level = top[r * stride];
      ++counts[level];
      ++groups[level >> 4];
    }
  }
  void RemoveColumn(const NByte* top, NULong stride, NULong rows) {
    for (NULong r = 0; r < rows; ++r) {
      const NByte level = top[r * stride];
      --counts[level];
      --groups[level >> 4];
    }
  }

  NULong Below(int level) const {
    NULong sum = 0;
    for (int g = 0; g < level >> 4; ++g) sum += groups[g];
    for (int l = level & ~15; l < level; ++l) sum += counts[l];
    return sum;
  }
};

}  // namespace

NResult NlePhnLocalHistEq(NUInt width, NUInt height, NByte* pSrc, NByte* pDst, NInt radius) {
  N_CHECK(nle::CheckRadius(radius, u"radius is out of range", u"radius"));
  const auto r = static_cast<NULong>(radius);
  return nle::RunRasterStep(width, height, pSrc, pDst, [&](const NByte* source, NByte* target,
                                                           NULong) {
    for (NULong y = 0; y < height; ++y) {
      const NULong top = y > r ? y - r : 0;
      const NULong rows = std::min<NULong>(height - 1, y + r) - top + 1;
      const NByte* windowTop = source + top * width;
      WindowHistogram histogram{};
      for (NULong x = 0; x <= r && x < width; ++x) histogram.AddColumn(windowTop + x, width, rows);
      for (NULong x = 0; x < width; ++x) {
        if (x > 0) {
          if (x + r < width) histogram.AddColumn(windowTop + x + r, width, rows);
          if (x > r) histogram.RemoveColumn(windowTop + x - r - 1, width, rows);
        }
        const NULong columns = std::min<NULong>(width - 1, x + r) - (x > r ? x - r : 0) + 1;
        const NULong n = rows * columns;
        const NByte level = source[y * width + x];
        const NULong rank = histogram.Below(level) + histogram.counts[level] / 2;
        target[y * width + x] =
            static_cast<NByte>(static_cast<double>(255 * rank) / static_cast<double>(n) + 0.5);
      }
    }
    return N_OK;
  });
}
