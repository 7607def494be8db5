// Sampling a turned rectangle into an upright patch, in float arithmetic:
// the patch's rows and columns step along the rectangle's turned axes from
// its top-left corner.
#include "face/locate/RotatedPatch.h"

#include <cmath>
#include <numbers>

#include "nbase/NCheck.h"
#include "common/GrayRaster.h"
#include "face/locate/MagnifiedRaster.h"

namespace {

// The bilinear value at (u, v), truncated; 0 unless all four neighbours lie
// inside the source, that is 0 <= floor(u) < width - 1 and likewise for v
// (NaN positions give 0 too).
NByte SampleBilinear(const nle::MagnifiedRaster& source, float u, float v) {
  const NUInt width = source.Width(), height = source.Height();
  if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(width - 1) &&
        v < static_cast<float>(height - 1))) {
    return 0;
  }
  const auto k = static_cast<NUInt>(u), l = static_cast<NUInt>(v);
  // Sides beyond 2^24 round in float: the integer test keeps the reads in.
  if (k + 1 >= width || l + 1 >= height) return 0;
  const int p00 = source.At(k, l), p10 = source.At(k + 1, l);
  const int p01 = source.At(k, l + 1), p11 = source.At(k + 1, l + 1);
  const float fx = u - static_cast<float>(k), fy = v - static_cast<float>(l);
  const float top = p00 + (p10 - p00) * fx;
  const float bottom = p01 + (p11 - p01) * fx;
  return static_cast<NByte>(top + (bottom - top) * fy);
}

}  // namespace

void nle::SampleRotatedPatch(const MagnifiedRaster& source, NInt cx, NInt cy, float angle,
                             NInt halfWidth, NInt halfHeight, const nfeatures::GrayRaster& patch) {
  if (patch.PixelCount() == 0) return;
  const auto t = static_cast<float>(-angle * std::numbers::pi / 180.0);
  const float c = std::cos(t), s = std::sin(t);
  const auto a = static_cast<float>(halfWidth), b = static_cast<float>(halfHeight);
  const auto w = static_cast<float>(patch.width), h = static_cast<float>(patch.height);
  // The corner (j, i) = (0, 0) and the steps of one row and one column.
  const float u0 = static_cast<float>(cx) - (s * b + c * a);
  const float v0 = static_cast<float>(cy) + (s * a - c * b);
  const float uPerRow = 2 * s * b / h, vPerRow = 2 * c * b / h;
  const float uPerColumn = 2 * c * a / w, vPerColumn = -2 * s * a / w;
  for (NUInt i = 0; i < patch.height; ++i) {
    NByte* row = patch.Row(i);
    const float uRow = u0 + static_cast<float>(i) * uPerRow;
    const float vRow = v0 + static_cast<float>(i) * vPerRow;
    for (NUInt j = 0; j < patch.width; ++j) {
      row[j] = SampleBilinear(source, uRow + static_cast<float>(j) * uPerColumn,
                              vRow + static_cast<float>(j) * vPerColumn);
    }
  }
}

NResult NleSampleRotatedPatch(HNImage pImage, NInt cx, NInt cy, float angle, NInt halfWidth,
                              NInt halfHeight, HNImage pPatch) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pPatch);
  nfeatures::GrayRaster source{}, patch{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &source));
  if (source.PixelCount() == 0) return nbase::Fail(N_E_ARGUMENT, u"pImage is invalid", u"pImage");
  N_CHECK(nfeatures::RequireGrayRaster(pPatch, u"pPatch is invalid", u"pPatch", &patch));
  nle::SampleRotatedPatch({source, 1}, cx, cy, angle, halfWidth, halfHeight, patch);
  return N_OK;
}
