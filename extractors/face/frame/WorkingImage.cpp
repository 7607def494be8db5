#include "face/frame/WorkingImage.h"

#include <bit>
#include <cstdint>

#include "NImageOperations.h"
#include "NObject.h"
#include "NPixelFormat.h"
#include "common/ByteRounding.h"
#include "common/GrayRaster.h"
#include "face/frame/Interlace.h"

namespace {

// The float next above 1 minus 1, so that a smallest scale a rounding error
// below an integer still counts as that integer.
constexpr float kScaleEpsilon = 1.1920928955078125e-07f;

// The share of the pixels that the contrast stretch clips at the bright end;
// a third of it is clipped at the dark end.
constexpr double kBrightClipShare = 0.010471975333333333;

// Pixel (x, y) of the reduced image is the rounded mean of the factor x
// factor block of the source whose top-left pixel is (x factor, y factor),
// mean(sum) being that rounded mean of a block's sum.
template <typename Mean>
void AverageBlocks(const nfeatures::GrayRaster& source, NUInt factor, const nfeatures::GrayRaster& target,
                   Mean mean) {
  for (NUInt y = 0; y < target.height; ++y) {
    NByte* row = target.Row(y);
    const NUInt top = y * factor;
    for (NUInt x = 0; x < target.width; ++x) {
      const NULong left = NULong{x} * factor;
      NULong sum = 0;
      for (NUInt r = 0; r < factor; ++r) {
        const NByte* block = source.Row(top + r) + left;
        for (NUInt c = 0; c < factor; ++c) sum += block[c];
      }
      row[x] = static_cast<NByte>(mean(sum));
    }
  }
}

void AverageBlocks(const nfeatures::GrayRaster& source, NUInt factor, const nfeatures::GrayRaster& target) {
  const NULong blockArea = NULong{factor} * factor;
  const NULong half = blockArea / 2;
  // The usual factors 2 and 4 give block areas of a power of two, whose
  // division is a shift; a division per pixel would take a good part of
  // the reduction's time.
  if (std::has_single_bit(blockArea)) {
    const int shift = std::countr_zero(blockArea);
    AverageBlocks(source, factor, target, [=](NULong sum) { return (sum + half) >> shift; });
  } else {
    AverageBlocks(source, factor, target, [=](NULong sum) { return (sum + half) / blockArea; });
  }
}

// Spreads the levels between the darkest third of 1.047% of the pixels and
// the brightest 1.047% over 0..255. low is one above the last level taken
// from the dark end, high one below the last taken from the bright end, so
// a uniform image has high = low - 2 and becomes 128; when high = low there
// is no range to spread and every pixel becomes 0.
void StretchContrast(const nfeatures::GrayRaster& raster) {
  NULong histogram[256] = {};
  for (NUInt y = 0; y < raster.height; ++y) {
    const NByte* row = raster.Row(y);
    for (NUInt x = 0; x < raster.width; ++x) ++histogram[row[x]];
  }
  const double brightClip = static_cast<double>(raster.PixelCount()) * kBrightClipShare;
  const double darkClip = brightClip / 3;
  int low = 0;
  NULong taken = 0;
  while (darkClip > 0 && low < 256) {
    taken += histogram[low++];
    if (static_cast<double>(taken) >= darkClip) break;
  }
  int high = 255;
  taken = 0;
  for (int level = 255; brightClip > 0 && level >= 0; --level) {
    taken += histogram[level];
    high = level - 1;
    if (static_cast<double>(taken) >= brightClip) break;
  }
  NByte table[256] = {};
  if (high != low) {
    const double factor = 255.0 / (high - low);
    for (int level = 0; level < 256; ++level) table[level] = nfeatures::RoundToByte((level - low) * factor);
  }
  for (NUInt y = 0; y < raster.height; ++y) {
    NByte* row = raster.Row(y);
    for (NUInt x = 0; x < raster.width; ++x) row[x] = table[row[x]];
  }
}

}  // namespace

namespace nle {

NUInt DownscaleFactor(float minScale) {
  const float sum = minScale + kScaleEpsilon;
  if (!(sum >= 4.0f)) return 1;
  // Any factor beyond the largest image side reduces to nothing alike.
  if (sum >= 4294967296.0f) return UINT32_MAX;
  return static_cast<NUInt>(sum) - 2;
}

WorkingImage::~WorkingImage() { NObjectFree(owned_); }

NResult WorkingImage::Prepare(HNImage image, const NleFaceParams& params, NUInt factor) {
  input_ = image;
  nfeatures::GrayRaster raster{};
  N_CHECK(nfeatures::RequireGrayRaster(image, u"pImage is invalid", u"pImage", &raster));
  if (params.Deinterlace) {
    N_CHECK(CopyInput());
    N_CHECK(NleDeinterlace(owned_, NFalse));
  }
  if (factor >= 2) N_CHECK(Reduce(factor));
  if (params.StretchContrast) {
    if (owned_ == nullptr) N_CHECK(CopyInput());
    nfeatures::GrayRasterOf(owned_, &raster);
    StretchContrast(raster);
  }
  return N_OK;
}

NResult WorkingImage::CopyInput() { return NImageClone(input_, &owned_); }

NResult WorkingImage::Reduce(NUInt factor) {
  nfeatures::GrayRaster source{};
  nfeatures::GrayRasterOf(Get(), &source);
  HNImage reduced = nullptr;
  N_CHECK(NImageCreate(NPF_GRAY8, source.width / factor, source.height / factor, 0, 0, 0,
                       &reduced));
  nfeatures::GrayRaster target{};
  nfeatures::GrayRasterOf(reduced, &target);
  AverageBlocks(source, factor, target);
  NObjectFree(owned_);
  owned_ = reduced;
  return N_OK;
}

}  // namespace nle
