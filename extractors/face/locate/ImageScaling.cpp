// Integer rescaling: pixel replication up, rounded block means down.
#include "face/locate/ImageScaling.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "nbase/NCheck.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"

namespace {

// The largest side an image can have: no factor may take a side beyond it.
constexpr double kSideLimit = UINT32_MAX;

// Every pixel repeated n times along its row, every row n times.
void Enlarge(const nfeatures::GrayRaster& source, NUInt n, const nfeatures::GrayRaster& target) {
  for (NUInt y = 0; y < source.height; ++y) {
    const NByte* from = source.Row(y);
    NByte* first = target.Row(y * n);
    for (NUInt x = 0; x < source.width; ++x) std::fill_n(first + std::size_t{x} * n, n, from[x]);
    for (NUInt copy = 1; copy < n; ++copy)
      std::memcpy(target.Row(y * n + copy), first, target.width);
  }
}

// Each target pixel the rounded mean of its n x n block; the blocks that do
// not fit at the right and bottom edges are dropped.
void Reduce(const nfeatures::GrayRaster& source, NUInt n, const nfeatures::GrayRaster& target) {
  const NULong area = NULong{n} * n;
  for (NUInt y = 0; y < target.height; ++y) {
    NByte* to = target.Row(y);
    for (NUInt x = 0; x < target.width; ++x) {
      NULong sum = 0;
      for (NUInt row = 0; row < n; ++row) {
        const NByte* block = source.Row(y * n + row) + std::size_t{x} * n;
        for (NUInt column = 0; column < n; ++column) sum += block[column];
      }
      to[x] = static_cast<NByte>((sum + area / 2) / area);
    }
  }
}

}  // namespace

NResult nle::ScaleFactorOf(double size, double target, NUInt width, NUInt height,
                           ScaleFactor* factor) {
  // A length of 0 would make the factor infinite.
  if (!(size > 0.0))
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"size is out of range", u"size");
  if (!(target > 0.0)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"target is out of range", u"target");
  }
  if (size < target - DBL_EPSILON) {
    const double n = std::floor(target / size);
    if (!(n <= kSideLimit) || n * std::max(width, height) > kSideLimit) {
      return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"size is out of range", u"size");
    }
    *factor = {static_cast<NUInt>(n), n > 1.0};
  } else if (size > target - DBL_EPSILON) {
    // Any factor beyond the sides leaves no pixel.
    *factor = {static_cast<NUInt>(std::min(std::floor(size / target), kSideLimit)), false};
  } else {
    *factor = {1, false};
  }
  return N_OK;
}

NResult NleScaleImage(HNImage pImage, HNImage* ppScaled, double* pScale, double size,
                      double target) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(ppScaled);
  N_CHECK_NOT_NULL(pScale);
  nfeatures::GrayRaster source{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &source));
  nle::ScaleFactor factor{};
  N_CHECK(nle::ScaleFactorOf(size, target, source.width, source.height, &factor));
  if (factor.n == 1) {
    N_CHECK(NImageClone(pImage, ppScaled));
    *pScale = 1.0;
    return N_OK;
  }
  const NUInt n = factor.n;
  const NUInt width = factor.enlarges ? source.width * n : source.width / n;
  const NUInt height = factor.enlarges ? source.height * n : source.height / n;
  HNImage hScaled = nullptr;
  const NResult created = NImageCreate(NPF_GRAY8, width, height, 0, 0.0f, 0.0f, &hScaled);
  if (NFailed(created)) return nfeatures::PassUpFrom(__func__, created);
  nfeatures::GrayRaster scaled{};
  nfeatures::GrayRasterOf(hScaled, &scaled);
  if (factor.enlarges) {
    Enlarge(source, n, scaled);
  } else {
    Reduce(source, n, scaled);
  }
  *ppScaled = hScaled;
  *pScale = factor.Scale();
  return N_OK;
}
