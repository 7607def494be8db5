// Integer rescaling: pixel replication up, rounded block means down.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "AppendedFailure.h"
#include "GrayRaster.h"
#include "ImageScaling.h"
#include "NCheck.h"
#include "NImageOperations.h"
#include "NObject.h"
#include "NPixelFormat.h"

namespace {

// Every pixel repeated n times along its row, every row n times.
void Enlarge(const nle::GrayRaster& source, NUInt n, const nle::GrayRaster& target) {
  for (NUInt y = 0; y < source.height; ++y) {
    const NByte* from = source.Row(y);
    NByte* first = target.Row(y * n);
    for (NUInt x = 0; x < source.width; ++x) std::fill_n(first + std::size_t{x} * n, n, from[x]);
    for (NUInt copy = 1; copy < n; ++copy) std::memcpy(target.Row(y * n + copy), first, target.width);
  }
}

// Each target pixel the rounded mean of its n x n block; the blocks that do
// not fit at the right and bottom edges are dropped.
void Reduce(const nle::GrayRaster& source, NUInt n, const nle::GrayRaster& target) {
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

// The integer factor and whether it enlarges; 1 leaves the image as it is.
struct Factor {
  double n;
  bool enlarges;
};

Factor FactorOf(double size, double target) {
  if (size < target - DBL_EPSILON) return {std::floor(target / size), true};
  if (size > target - DBL_EPSILON) return {std::floor(size / target), false};
  return {1.0, false};
}

}  // namespace

NResult NleScaleImage(HNImage pImage, HNImage* ppScaled, double* pScale, double size,
                      double target) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(ppScaled);
  N_CHECK_NOT_NULL(pScale);
  // A length of 0 would make the factor infinite.
  if (!(size > 0.0)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"size is out of range", u"size");
  if (!(target > 0.0)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"target is out of range", u"target");
  }
  nle::GrayRaster source{};
  N_CHECK(nle::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &source));

  const Factor factor = FactorOf(size, target);
  if (factor.n == 1.0) {
    N_CHECK(NImageClone(pImage, ppScaled));
    *pScale = 1.0;
    return N_OK;
  }
  // An enlarged image must stay within the 32-bit sides of an image; a
  // reduction by more than the image's sides leaves no pixel.
  const double sideLimit = 4294967295.0;
  const double n = std::min(factor.n, sideLimit);
  NULong width = 0, height = 0;
  if (factor.enlarges) {
    if (source.width * n > sideLimit || source.height * n > sideLimit) {
      return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"size is out of range", u"size");
    }
    width = static_cast<NULong>(source.width * n);
    height = static_cast<NULong>(source.height * n);
  } else {
    width = static_cast<NULong>(source.width / n);
    height = static_cast<NULong>(source.height / n);
  }
  HNImage hScaled = nullptr;
  const NResult created = NImageCreate(NPF_GRAY8, static_cast<NUInt>(width),
                                       static_cast<NUInt>(height), 0, 0.0f, 0.0f, &hScaled);
  if (NFailed(created)) return nle::PassUpFrom(__func__, created);
  nle::GrayRaster scaled{};
  nle::GrayRasterOf(hScaled, &scaled);
  const auto step = static_cast<NUInt>(n);
  if (scaled.PixelCount() == 0) {
    // Nothing to fill, and no rows to address.
  } else if (factor.enlarges) {
    Enlarge(source, step, scaled);
  } else {
    Reduce(source, step, scaled);
  }
  *ppScaled = hScaled;
  *pScale = factor.enlarges ? n : 1.0 / n;
  return N_OK;
}
