// How many pixels lie in flat neighbourhoods: 9 x 9 windows, cut at the
// border, of which one grey level covers at least (m + 1) / 2 of the m
// pixels, that is, a strict majority.
//
// Every column of a window has the same rows, so a level that holds the
// majority of the window holds the majority of at least one of its columns.
// Each row therefore finds the majority candidate of every column once, and
// a pixel only looks up the candidates of its window's columns in the
// window's histogram, which moves along the row one column in and one out.
#include <algorithm>

#include "common/ByteRounding.h"
#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"
#include "common/SlidingWindows.h"
#include "face/quality/FaceQuality.h"

namespace {

constexpr NULong kRadius = 4;

// The level that holds the strict majority of rows pixels spaced stride
// apart, if any does (majority vote); another level otherwise.
NByte MajorityCandidate(const NByte* top, NULong stride, NULong rows) {
  NByte candidate = top[0];
  NULong votes = 0;
  for (NULong r = 0; r < rows; ++r) {
    const NByte level = top[r * stride];
    if (votes == 0) candidate = level;
    votes = level == candidate ? votes + 1 : votes - 1;
  }
  return candidate;
}

NULong CountFlatPixels(const nfeatures::GrayRaster& raster, NByte* candidates) {
  const NULong width = raster.width, height = raster.height, stride = raster.stride;
  NULong flat = 0;
  for (NULong y = 0; y < height; ++y) {
    const nfeatures::Span rows = nfeatures::SpanAround(y, kRadius, height);
    const NByte* windowTop = raster.Row(static_cast<NUInt>(rows.first));
    for (NULong x = 0; x < width; ++x) {
      candidates[x] = MajorityCandidate(windowTop + x, stride, rows.Size());
    }
    nfeatures::SlideAlongRow(windowTop, stride, rows.Size(), width, kRadius,
                       [&](NULong, nfeatures::Span columns, const nfeatures::WindowHistogram& histogram) {
                         const NULong pixels = rows.Size() * columns.Size();
                         const bool isFlat = std::any_of(
                             candidates + columns.first, candidates + columns.last + 1,
                             [&](NByte level) { return 2 * histogram.counts[level] >= pixels + 1; });
                         flat += isFlat ? 1 : 0;
                       });
  }
  return flat;
}

}  // namespace

NResult NleCountConstantAreas(HNImage pImage, NULong* pConsts) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pConsts);
  nfeatures::GrayRaster raster{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &raster));
  if (raster.PixelCount() == 0) {
    *pConsts = 0;
    return N_OK;
  }
  nfeatures::Scratch<NByte> candidates;
  N_CHECK(nfeatures::AllocateScratch(raster.width, candidates));
  *pConsts = CountFlatPixels(raster, candidates.get());
  return N_OK;
}

NResult NleConstantsQualityFromCount(HNImage pImage, NULong count, NByte* pQuality) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pQuality);
  const NULong pixels = nraster::ImageOf(pImage).width * NULong{nraster::ImageOf(pImage).height};
  // Percent of the image that is flat; an image without pixels has none.
  const double percent = pixels == 0 ? 0.0 : 100.0 * static_cast<double>(count) / pixels;
  *pQuality = nfeatures::RoundToByte((16 - percent) * 16);
  return N_OK;
}
