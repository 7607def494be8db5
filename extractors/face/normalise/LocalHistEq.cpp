// Local histogram equalisation: each pixel becomes its rank among the
// pixels of its window. The window's histogram moves along each row, one
// column in and one out per step, read straight from the source rows.
#include "common/SlidingWindows.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/normalise/RasterStep.h"

NResult NlePhnLocalHistEq(NUInt width, NUInt height, NByte* pSrc, NByte* pDst, NInt radius) {
  N_CHECK(nle::CheckRadius(radius, u"radius is out of range", u"radius"));
  const auto r = static_cast<NULong>(radius);
  return nle::RunRasterStep(width, height, pSrc, pDst, [&](const NByte* source, NByte* target,
                                                           NULong) {
    for (NULong y = 0; y < height; ++y) {
      const nfeatures::Span rows = nfeatures::SpanAround(y, r, height);
      const NByte* row = source + y * width;
      NByte* out = target + y * width;
      nfeatures::SlideAlongRow(source + rows.first * width, width, rows.Size(), width, r,
                         [&](NULong x, nfeatures::Span columns, const nfeatures::WindowHistogram& histogram) {
                           const NULong n = rows.Size() * columns.Size();
                           const NByte level = row[x];
                           const NULong rank = histogram.Below(level) + histogram.counts[level] / 2;
                           out[x] = static_cast<NByte>(static_cast<double>(255 * rank) /
                                                           static_cast<double>(n) +
                                                       0.5);
                         });
    }
    return N_OK;
  });
}
